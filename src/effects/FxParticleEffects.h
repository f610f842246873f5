#pragma once
#include "scene/McfFx.h"
#include "scene/SimpleEmitter.h"

#include <memory>

namespace Kite {
class Image;
}

// Object effects that emit simple particles from or around their object.

// "burn": flame particles rising from the object.
class CFxBurn : public Kite::McfFx {
public:
    explicit CFxBurn(McfObject* object);
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mEmitter;
    float fTime = 0;
};

// "dust": grey dust particles from the object's opaque pixels.
class CFxDust : public Kite::McfFx {
public:
    CFxDust(McfObject* object, int flag);
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;
    // "additive", or a rate in particles per second.
    void Command(const std::string& text) override;

    SimpleEmitter mEmitter;
    float fTime = 0;
    float fRate = 20;
    float fAccumulator = 0;
    bool bAdditive = false;
};

// "fountain": blue particles springing from a fixed place of the scene.
class CFxFountain : public Kite::McfFx {
public:
    explicit CFxFountain(McfObject* object);
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mEmitter;
};

// "magic": coloured sparkles at first and whenever the object moves.
class CFxMagic : public Kite::McfFx {
public:
    explicit CFxMagic(McfObject* object);
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;
    // "SCALE=", "COUNT=", "TIME=".
    void Command(const std::string& text) override;

    SimpleEmitter mEmitter;
    float fTime = 0;
    float fScale = 0.5f;
    int mCount = 1;
    // COUNT beyond this many tries per update helps no scene.
    static constexpr int kMaxCount = 1000;
    bool bMoved = false;
    int mLastX = 0, mLastY = 0, mLastScale = 0;
    float fTimeLeft = 1.0f;
};

// "foundho": a burst of dust from a found object, made at once.
class CFxFoundHO : public Kite::McfFx {
public:
    explicit CFxFoundHO(McfObject* object);
    void DrawExtra(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mDustEmitter;
    SimpleEmitter mBurstEmitter;
    float fTime = 0;
};

// "sleep": the object shown as rising z letters instead of its sprite.
class CFxSleep : public Kite::McfFx {
public:
    explicit CFxSleep(McfObject* object);
    ~CFxSleep() override;
    void DrawBehind(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mEmitter;
    float fTime = 0;
    std::unique_ptr<Kite::Image> mImage;
};

// "portal": a rotating flare behind the object, particles circling it and
// a gentle vertical sway.
class CFxPortal : public Kite::McfFx {
public:
    explicit CFxPortal(McfObject* object);
    void DrawBehind(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    SimpleEmitter mEmitter;
    float fTime = 0;

private:
    // The sway is applied for the object's own draw only: it is taken back
    // after the sprite (or at the next update or draw when the object draw
    // stopped early), unless something else moved the object meanwhile.
    void RemoveSway();
    bool bSwayApplied = false;
    float fSwayBaseY = 0, fSwayY = 0;
};
