/*
 * Starts or stops an object's animations by setting bPlaying and fTime, which AdvanceAnimation
 * then acts on.
 */
#include "base/FileUtil.h"
#include "scene/McfObject.h"

void PlayObjectAnimation(McfObject* object, const std::string& name, bool play)
{
    if (!object || object->mAnimations.empty())
        return;
    McfAnimation* named = nullptr;
    McfAnimation* playing = nullptr;
    McfAnimation* fallback = nullptr;
    // The loop runs to the end, so the last match wins in each of the three searches.
    for (McfAnimation& animation : object->mAnimations) {
        if (CompareNoCase(animation.mPreset, name) == 0)
            named = &animation;
        if (animation.bPlaying)
            playing = &animation;
        if (animation.bDefault)
            fallback = &animation;
    }
    McfAnimation* chosen = named ? named : fallback;
    if (play) {
        if (!chosen)
            return;
        // Everything is stopped first because AdvanceAnimation advances only the first playing
        // animation; an earlier one left running would block the chosen one.
        for (McfAnimation& animation : object->mAnimations) {
            animation.bPlaying = false;
            animation.fTime = 0;
        }
        chosen->bPlaying = true;
        return;
    }
    if (playing) {
        playing->bPlaying = false;
        playing->fTime = 0;
    }
    if (chosen) {
        chosen->bPlaying = false;
        chosen->fTime = 0;
    }
}
