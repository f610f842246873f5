#pragma once
#include "base/Random.h"
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/EffectsLibrary.h"
#include "particles/Emitter.h"
#include "particles/Particle.h"
#include "particles/ParticleManager.h"
#include "particles/PugiXMLLoader.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A shape that needs no image.
class TestShape : public Pfx::AnimImage {
public:
    bool Load(const std::string&) override { return true; }
};

class TestLibrary : public Pfx::EffectsLibrary {
public:
    Pfx::XMLLoader* CreateLoader() override { return new Pfx::PugiXMLLoader; }
    Pfx::AnimImage* CreateImage() override { return new TestShape; }
};

struct DrawnSprite {
    Pfx::AnimImage* sprite;
    float x, y, frame, handleX, handleY, rotation, scaleX, scaleY;
    int red, green, blue;
    float alpha;
    bool additive;
};

// Records every sprite it is asked to draw.
class RecordingManager : public Pfx::ParticleManager {
public:
    RecordingManager(int particles = 1000, int layers = 1) : ParticleManager(particles, layers) {}
    void DrawSprite(Pfx::AnimImage* sprite, float x, float y, float frame, float hx, float hy, float rotation,
                    float sx, float sy, int red, int green, int blue, float alpha, bool additive) override
    {
        drawn.push_back({sprite, x, y, frame, hx, hy, rotation, sx, sy, red, green, blue, alpha, additive});
    }
    // Draws every layer at tween 1 and returns how many sprites were drawn.
    size_t DrawAll()
    {
        drawn.clear();
        DrawParticles(1.0f, -1);
        return drawn.size();
    }
    int Live() const { return PoolSize() - FreeCount(); }
    std::vector<DrawnSprite> drawn;
};

// Every test starts from the default clock and a known random sequence, in a
// temporary game folder.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pfx::SetUpdateFrequency(30.0f);
        Kite::SRand(1);
    }
    void TearDown() override { Pfx::SetUpdateFrequency(30.0f); }

    // Writes a library file (the text inside <EFFECTS>) and loads it.
    bool LoadLibrary(const std::string& body, bool compile = true)
    {
        dir.Write("data/particles/data.xml", "<EFFECTS>" + body + "</EFFECTS>");
        return library.Load("data/particles/data.xml", compile);
    }
    // Starts an instance of a library effect in the manager.
    Pfx::Effect* Start(const std::string& path, RecordingManager& manager)
    {
        Pfx::Effect* prototype = library.GetEffect(path);
        EXPECT_NE(prototype, nullptr) << path;
        if (!prototype)
            return nullptr;
        auto* effect = new Pfx::Effect(*prototype, &manager);
        manager.AddEffect(effect, 0);
        return effect;
    }
    static Pfx::Particle* FirstParticle(const Pfx::ParticleManager& manager, int list = 0)
    {
        return manager.List(0, list).Front();
    }

    TempGameDir dir;
    TestLibrary library;
};

// A shape of 32 x 32 pixels with one frame, index 0.
inline const char* kOneShape = R"(<SHAPES><IMAGE URL="img/dot.png" WIDTH="32" HEIGHT="32" FRAMES="1" INDEX="0"/></SHAPES>)";
