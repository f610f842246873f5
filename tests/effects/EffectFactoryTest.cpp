/*
 * Checks how an effect name becomes a running effect. Built-in names give an effect object that
 * the caller owns, while other names may start a particle effect on the object itself, directly or
 * through the string table. A last test runs the built-in effects on an object without size.
 */
#include "EffectFixture.h"

#include "effects/FxEnergyBolts.h"
#include "effects/FxGlowContour.h"
#include "effects/FxParticleEffects.h"
#include "effects/FxRoots.h"
#include "effects/FxSpriteEffects.h"
#include "effects/FxWarp.h"
#include "scene/McfParticleManager.h"

#include <filesystem>
#include <functional>
#include <typeindex>
#include <typeinfo>

namespace {

using Kite::CreateEffect;
using Kite::McfFx;

class EffectFactoryTest : public EffectTest {};

TEST_F(EffectFactoryTest, BuiltInNamesMatchWholeAndIgnoreCase)
{
    auto scene = LoadSolidScene(20, 20, 0xFFFFFFFF);
    McfObject* object = scene->FindObject("thing");
    ASSERT_NE(object, nullptr);
    struct Case {
        const char* name;
        // type_index is used because type_info objects cannot be copied into a table.
        std::type_index type;
    } cases[] = {
        {"energyhit", typeid(CFxRoyalAmulet)}, {"PORTAL", typeid(CFxPortal)},
        {"burn", typeid(CFxBurn)},             {"Follow_Cursor", typeid(CFxFollowCursor)},
        {"dust", typeid(CFxDust)},             {"foundho", typeid(CFxFoundHO)},
        {"magic", typeid(CFxMagic)},           {"fountain", typeid(CFxFountain)},
        {"magichit", typeid(CFxMagicHit)},     {"warp", typeid(CFxWarp)},
        {"shakeflare", typeid(CFxShakeFlare)}, {"sleep", typeid(CFxSleep)},
        {"flare", typeid(CFxFlare)},           {"softcolor", typeid(CFxSoftColor)},
        {"roots", typeid(CFxRoots)},           {"sizeout", typeid(CFxSizeout)},
        {"GLOW", typeid(CFxGlowContour)},
    };
    for (const Case& c : cases) {
        // CreateEffect returns a plain pointer; as it is not handed to an object here, the test
        // has to free it.
        std::unique_ptr<McfFx> effect(CreateEffect(object, c.name, 1));
        ASSERT_NE(effect, nullptr) << c.name;
        const McfFx& made = *effect;
        // typeid on a reference to a polymorphic class gives the type of the object behind it, not
        // McfFx.
        EXPECT_EQ(std::type_index(typeid(made)), c.type) << c.name;
        EXPECT_EQ(effect->mObject, object);
    }
    // Near misses: a longer name, the start of a name, an empty one and one with a blank inside.
    // Nothing is matched by prefix.
    for (const char* name : {"glow2", "flares", "mag", "", "energy hit"})
        EXPECT_EQ(CreateEffect(object, name, 1), nullptr) << name;
}

// The sample game's particle library in the temporary game folder.
class ParticleFallbackTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        const std::filesystem::path from = std::filesystem::path(KITE_GAME_SOURCE_DIR) / "data/particles";
        for (const auto& entry : std::filesystem::directory_iterator(from))
            dir.Write("data/particles/" + entry.path().filename().string(), ReadTestFile(entry.path().string()));
    }
};

TEST_F(ParticleFallbackTest, OtherNamesStartAParticleEffectDirectlyOrThroughTheStringTable)
{
    auto scene = LoadSolidScene(20, 20, 0xFFFFFFFF);
    McfObject* object = scene->FindObject("thing");
    // Null does not mean failure here. The particle effect is held in the object's mParticles and
    // mEffect, so success has to be read there.
    EXPECT_EQ(CreateEffect(object, "common/sparkle", 1), nullptr);
    ASSERT_NE(object->mParticles, nullptr);
    ASSERT_NE(object->mEffect, nullptr);
    EXPECT_TRUE(object->mEffectName.empty());

    // A name that resolves to nothing leaves the running effect alone.
    Kite::McfParticleManager* running = object->mParticles.get();
    // An alpha of 7 marks this manager, so the test can tell it from a newly made one, which has
    // 255.
    running->mAlpha = 7;
    EXPECT_EQ(CreateEffect(object, "common/nothing", 0), nullptr);
    EXPECT_EQ(object->mParticles.get(), running);
    EXPECT_EQ(running->mAlpha, 7);

    // A string-table key whose value names an effect replaces it (the old
    // manager is marked: a new one may reuse its address).
    app->SetString("MY_SMOKE", "common/smoke");
    EXPECT_EQ(CreateEffect(object, "MY_SMOKE", 0), nullptr);
    ASSERT_NE(object->mParticles, nullptr);
    EXPECT_EQ(object->mParticles->mAlpha, 255);
}

TEST_F(EffectFactoryTest, EffectsOnAnObjectWithoutFramesNeverDivideByZero)
{
    auto scene = LoadFramelessScene();
    McfObject* object = scene->FindObject("ghost");
    ASSERT_NE(object, nullptr);
    // The precondition of the test: with a width of 0, an effect that divides by it or takes a
    // remainder would fail.
    ASSERT_EQ(scene->GetObjectWidth(object->mIndex), 0);
    for (const char* name : {"burn", "dust", "magic", "foundho", "sleep", "portal", "fountain", "glow", "roots",
                             "warp", "flare", "shakeflare", "magichit", "sizeout", "softcolor", "energyhit"}) {
        // Each turn replaces the effect of the turn before, so one object serves the whole list.
        Kite::SetObjectEffect(*object, CreateEffect(object, name, 1));
        ASSERT_NE(object->mFx, nullptr) << name;
        // Sent to every effect, whether or not it knows the command.
        Kite::FxCommand(*object, "energyhit");
        for (int i = 0; i < 30; ++i) {
            Kite::FxUpdate(*object, 10);
            object->Draw(dc.get(), nullptr, nullptr);
            scene->Draw(dc.get(), 1);
        }
    }
}

} // namespace
