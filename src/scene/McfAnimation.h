#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Animated channels of a key-frame animation.
enum McfChannel : int32_t {
    kChannelX = 0,
    kChannelY = 1,
    kChannelScaleX = 2,
    kChannelAngle = 3,
    kChannelAlpha = 4,
    kChannelFrame = 5,
    kChannelScaleY = 6,
    kChannelCount = 7,
};

struct McfAnimationKey {
    uint8_t mCurve = 0;   // non-zero: eased
    int32_t mChannel = 0;
    float fTime = 0;      // seconds (file frames / 24)
    float fValue = 0;
};

// A key-frame animation of one object. Keys are stored channel by channel
// (x, y, sx, a, t, f, sy), each channel in file order.
struct McfAnimation {
    bool bDefault = false;
    float fTime = 0;
    float fDuration = 0;
    bool bLoop = false;
    bool bPlaying = false;
    std::string mPreset;
    std::vector<McfAnimationKey> mKeys;

    // The channel's value at fTime, interpolated between the first pair of
    // consecutive keys of the channel that brackets the time; the current
    // value when no pair does. Two keys at the same time give the later
    // key's value. bracketed (optional) reports whether a pair was found.
    float Evaluate(int channel, float current, bool* bracketed = nullptr) const;
};
