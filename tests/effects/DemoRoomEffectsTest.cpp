/*
 * Plays the sample game's demo room with effects attached to its objects and checks that they
 * produce something visible. The fixture copies the game's data into the temporary folder; the
 * test then loads the room, attaches effects by name and alternates updates with both drawing
 * passes.
 */
#include "EffectFixture.h"

#include "effects/FxEnergyBolts.h"
#include "effects/FxGlowContour.h"
#include "effects/FxParticleEffects.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The sample game's demo room with the effects its script attaches.
class DemoRoomEffectsTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        const fs::path source = fs::path(KITE_GAME_SOURCE_DIR) / "data";
        // The copy takes subfolders along and may replace files that are already in the folder.
        for (const char* folder : {"xml", "lua", "demo_room", "demo_clock", "images"})
            fs::copy(source / folder, fs::path(dir.Path()) / "data" / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    McfObject* WithEffect(Kite::McfFile& scene, const char* object, const char* effect, const char* command)
    {
        // EXPECT with an early return is used because ASSERT needs a function returning void.
        // Callers therefore have to check for null.
        McfObject* o = scene.FindObject(object);
        EXPECT_NE(o, nullptr) << object;
        if (!o)
            return nullptr;
        // The effect is attached before the command is sent, since the command goes to whatever
        // effect the object has then.
        Kite::SetObjectEffect(*o, Kite::CreateEffect(o, effect, 0));
        if (command)
            Kite::FxCommand(*o, command);
        return o;
    }
};

TEST_F(DemoRoomEffectsTest, TheRoomsObjectsCarryTheirEffects)
{
    auto room = Load("demo_room");
    room->LoadImages();
    ASSERT_NE(room->mAtlas, nullptr);
    McfObject* key = WithEffect(*room, "key", "glow", "CONTINOUS");
    McfObject* door = WithEffect(*room, "door", "dust", "3");
    McfObject* lamp = WithEffect(*room, "lamp", "flare", nullptr);
    ASSERT_TRUE(key && door && lamp);
    auto* glow = dynamic_cast<CFxGlowContour*>(key->mFx.get());
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->mPoints.size(), 20u) << "the outline of the key";

    auto* dust = dynamic_cast<CFxDust*>(door->mFx.get());
    ASSERT_NE(dust, nullptr);
    // The peak is kept because particles may have died again by the last frame.
    size_t most = 0;
    for (int frame = 0; frame < 200; ++frame) {
        room->Update(1);
        room->Draw(dc.get(), 0);
        room->Draw(dc.get(), 1);
        most = std::max(most, dust->mEmitter.mParticles.size());
    }
    EXPECT_GT(most, 0u) << "dust falls off the door";

    // Opening the door throws bolts at it.
    McfObject* opened = WithEffect(*room, "door", "energyhit", "noburn");
    // The door now has a new effect in place of the dust, so the dust pointer must not be used
    // from here on.
    Kite::FxCommand(*opened, "energyhit");
    auto* bolts = dynamic_cast<CFxRoyalAmulet*>(opened->mFx.get());
    ASSERT_NE(bolts, nullptr);
    EXPECT_EQ(bolts->mBolts.size(), 30u);
    EXPECT_EQ(bolts->mBurn, nullptr);
    for (int frame = 0; frame < 100; ++frame) {
        room->Update(3);
        room->Draw(dc.get(), 0);
        room->Draw(dc.get(), 1);
    }
}

} // namespace
