#pragma once
#include "scene/McfFx.h"

// Object effects that act on the object's own sprite or put one image next
// to it.

// "flare": a flare behind the object that swells and fades once.
class CFxFlare : public Kite::McfFx {
public:
    explicit CFxFlare(McfObject* object) : McfFx(object) {}
    void DrawBehind(DrawContext* dc) override;
    void Update(float dt) override;
    // "P..." turns the flare magenta; any other text is a speed.
    void Command(const std::string& text) override;

    float fSpeed = 100;
    float fPhase = 2.0f;
    bool bPink = false;
};

// "shakeflare": the object shakes harder for two seconds around its home,
// then a magenta flare pulses for two more.
class CFxShakeFlare : public Kite::McfFx {
public:
    explicit CFxShakeFlare(McfObject* object) : McfFx(object) {}
    void DrawBehind(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    float fPhase = 2.0f;
};

// "magichit": jittered additive copies of the object flash and fade.
class CFxMagicHit : public Kite::McfFx {
public:
    explicit CFxMagicHit(McfObject* object) : McfFx(object) {}
    void Draw(DrawContext* dc) override;
    void Update(float dt) override;

    float fPhase = 2.0f;
    bool bBusy = false; // drawing the copies (their own draw makes none)
};

// "follow_cursor": while a game runs, the object is drawn where the
// screen manager last saw the pointer.
class CFxFollowCursor : public Kite::McfFx {
public:
    explicit CFxFollowCursor(McfObject* object) : McfFx(object) {}
    void DrawBehind(DrawContext* dc) override;
};

// "sizeout": the object wobbles, shrinks to a tenth and fades out.
class CFxSizeout : public Kite::McfFx {
public:
    explicit CFxSizeout(McfObject* object);
    void Update(float dt) override;

    float fTime = 0;
    float fStartScale;
};

// "softcolor": the object's tint drifts towards random colours.
class CFxSoftColor : public Kite::McfFx {
public:
    explicit CFxSoftColor(McfObject* object);
    void Update(float dt) override;
    // Any text picks a new target colour.
    void Command(const std::string& text) override;

    int mTargetRed, mTargetGreen, mTargetBlue;
};
