/*
 * Checks that an effect may be replaced or removed while one of its own hooks is running, and that
 * the hook wrappers cope with missing scenes, contexts and effects. Probe stands in for a real
 * effect: its hooks run a callback that changes object.mFx, then write to a member, which is only
 * valid if deletion waits for the hook to return.
 */
#include "effects/EffectFactory.h"
#include "scene/McfFx.h"
#include "scene/McfObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An effect that runs a callback from its hooks (as a command list would)
// and reports its own deletion.
class Probe : public Kite::McfFx {
public:
    Probe(McfObject* object, bool* deleted) : McfFx(object), mDeleted(deleted) {}
    ~Probe() override { *mDeleted = true; }
    void Update(float) override
    {
        if (onHook)
            onHook();
        touched = true; // runs after the callback: must not be freed memory
    }
    void Draw(DrawContext*) override
    {
        if (onHook)
            onHook();
        touched = true;
    }
    // Empty by default, so a probe without a callback just marks itself touched.
    std::function<void()> onHook;
    bool touched = false;
    // Points to a flag in the test, which can still be read once the probe is gone.
    bool* mDeleted;
};

TEST(McfFx, EffectReplacedFromItsOwnUpdateIsDeletedAfterItReturns)
{
    McfObject object;
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new Probe(&object, &firstDeleted);
    Kite::SetObjectEffect(object, first);
    first->onHook = [&] {
        Kite::SetObjectEffect(object, new Probe(&object, &secondDeleted));
        // The object already holds the second probe here, yet the first must live until FxUpdate
        // has finished with it.
        EXPECT_FALSE(firstDeleted);
    };
    Kite::FxUpdate(object, 1.0f);
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    ASSERT_NE(object.mFx.get(), nullptr);
    EXPECT_NE(object.mFx.get(), first);
    // No hook is running now, so the reset deletes at once.
    object.mFx.reset();
    EXPECT_TRUE(secondDeleted);
}

TEST(McfFx, EffectRemovedFromItsOwnDrawIsDeletedAfterItReturns)
{
    McfObject object;
    bool deleted = false;
    auto* effect = new Probe(&object, &deleted);
    Kite::SetObjectEffect(object, effect);
    effect->onHook = [&] {
        Kite::SetObjectEffect(object, nullptr);
        EXPECT_FALSE(deleted);
    };
    Kite::FxDraw(object, nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(object.mFx.get(), nullptr);
}

TEST(McfFx, EffectsHeldThroughMakeOwnedAreReplacedSafelyToo)
{
    McfObject object;
    bool deleted = false;
    auto* effect = new Probe(&object, &deleted);
    // The owner is set and reset directly here, so the delayed deletion cannot depend on
    // SetObjectEffect.
    object.mFx = MakeOwned<Kite::McfFx>(effect);
    effect->onHook = [&] {
        object.mFx.reset();
        EXPECT_FALSE(deleted);
    };
    Kite::FxUpdate(object, 1);
    EXPECT_TRUE(deleted);
}

TEST(McfFx, EveryEffectSurvivesAnObjectWithoutAScene)
{
    // Each name gets a fresh object. The commands go to all effects, including those that do not
    // know them, and 50 updates of 5 cover two and a half seconds.
    for (const char* name : {"energyhit", "portal", "burn", "follow_cursor", "dust", "foundho", "magic", "fountain",
                             "magichit", "warp", "shakeflare", "sleep", "flare", "softcolor", "roots", "sizeout",
                             "glow"}) {
        McfObject object;
        Kite::SetObjectEffect(object, Kite::CreateEffect(&object, name, 1));
        ASSERT_NE(object.mFx, nullptr) << name;
        for (const char* command : {"energyhit", "^1,2", "$1,2,3,4", "5", "STEP1", "SUBDIV1", ""})
            Kite::FxCommand(object, command);
        for (int i = 0; i < 50; ++i) {
            Kite::FxUpdate(object, 5);
            Kite::FxDrawBehind(object, nullptr);
            // The context is null as well, so an effect has to check it before drawing.
            Kite::FxDraw(object, nullptr);
            Kite::FxDrawExtra(object, nullptr);
        }
    }
    McfObject object;
    // An unknown name and a null object both give null, which callers must expect.
    EXPECT_EQ(Kite::CreateEffect(&object, "common/sparkle", 1), nullptr);
    EXPECT_EQ(Kite::CreateEffect(nullptr, "glow", 1), nullptr);
}

TEST(McfFx, HooksWithoutEffectDoNothing)
{
    McfObject object;
    // False means that the sprite is still to be drawn.
    EXPECT_FALSE(Kite::FxDrawBehind(object, nullptr));
    Kite::FxDraw(object, nullptr);
    Kite::FxDrawExtra(object, nullptr);
    Kite::FxUpdate(object, 1);
    Kite::FxCommand(object, "x");
}

} // namespace
