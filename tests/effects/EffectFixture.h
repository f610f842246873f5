#pragma once
#include "scene/SceneFixture.h"

#include "effects/EffectFactory.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "scene/McfFx.h"
#include "support/DrawingStart.h"
#include "support/HiddenRenderer.h"

#include <memory>
#include <string>
#include <vector>

// A scene test with a drawing context on a software renderer of the logical
// screen size, for effects that draw and hit-test.
class EffectTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("effect test", 1024, 768, window, renderer));
        StartApp();
        app->mWidth = app->mWindowWidth = 1024;
        app->mHeight = app->mWindowHeight = 768;
        dc = StartDrawing(renderer, 1024, 768);
        gZoomEnabled = false;
        mSavedFlare = gImageFlare;
        mSavedFireworks = gImageFireworks;
        Clear();
    }

    void TearDown() override
    {
        gImageFlare = mSavedFlare;
        gImageFireworks = mSavedFireworks;
        images.clear();
        gDrawContext = nullptr;
        dc.reset();
        SceneTest::TearDown();
    }

    // A solid square picture as a shared effect image.
    Kite::Image* MakeSolidImage(const std::string& base, int size, uint32_t argb)
    {
        WriteImage(base, size, size, std::vector<uint32_t>(static_cast<size_t>(size * size), argb));
        images.emplace_back(app->GetImage(base));
        return images.back().get();
    }

    // A scene "fx" whose atlas is one w x h frame of the colour, holding
    // one object "thing" at (x, y).
    std::unique_ptr<Kite::McfFile> LoadSolidScene(int w, int h, uint32_t argb, int x = 300, int y = 300)
    {
        WriteImage("data/fx/fx", w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
        WriteScene("fx", Obj("name=\"thing\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"", "",
                             "<frame x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) +
                                 "\"/>"));
        auto scene = Load("fx");
        scene->LoadImages();
        return scene;
    }

    // A scene "bare" whose object has no frame at all.
    std::unique_ptr<Kite::McfFile> LoadFramelessScene()
    {
        WriteScene("bare", Obj("name=\"ghost\" x=\"50\" y=\"60\"", "", ""));
        return Load("bare");
    }

    void Clear()
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }

    // The pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y)
    {
        dc->Flush();
        return ReadPixel(renderer, x, y);
    }

    std::unique_ptr<DrawContext> dc;
    std::vector<std::unique_ptr<Kite::Image>> images;
    Kite::Image* mSavedFlare = nullptr;
    Kite::Image* mSavedFireworks = nullptr;
};

// An effect test on one opaque white 40 x 40 object named "thing".
class SolidObjectEffectTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        scene = LoadSolidScene(40, 40, 0xFFFFFFFF);
        object = scene->FindObject("thing");
        ASSERT_NE(object, nullptr);
    }
    // Attaches the effect of that name as the command FX would.
    template <typename T>
    T* Attach(const char* name)
    {
        Kite::SetObjectEffect(*object, Kite::CreateEffect(object, name, 1));
        return dynamic_cast<T*>(object->mFx.get());
    }
    std::unique_ptr<Kite::McfFile> scene;
    McfObject* object = nullptr;
};
