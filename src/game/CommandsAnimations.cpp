/*
 * Applies the animation words to objects of the command's screen and of a scene nested in the
 * item's object or the target. ExecuteAnimation chooses the objects, and AnimateObject chooses the
 * animation within each and sets its time and playing flag. A target with video kind 1 is also
 * handed to ExecuteVideoStep, which acts on its video.
 */
#include "game/Player.h"

#include "base/FileUtil.h"

#include <vector>

namespace Kite {

namespace {

// One object of PLAY, PAUSE and STOP (the other animation words change
// nothing on objects).
void AnimateObject(CommandCode code, McfObject& object, const std::string& name, bool defaultCounts)
{
    McfAnimation* playing = nullptr;
    McfAnimation* byDefault = nullptr;
    McfAnimation* named = nullptr;
    // The loop does not stop at a match, so the last animation that fits wins in each of the three
    // roles.
    for (McfAnimation& animation : object.mAnimations) {
        if (animation.bPlaying)
            playing = &animation;
        if (defaultCounts && animation.bDefault)
            byDefault = &animation;
        if (EqualsNoCase(animation.mPreset, name))
            named = &animation;
    }
    // This comes before the name is considered: STOP and PAUSE halt the playing animation even
    // when the object has none of the given name. STOP also rewinds it, while PAUSE keeps its
    // time.
    if (playing) {
        if (code == Cmd::Stop) {
            playing->fTime = 0;
            playing->bPlaying = false;
        } else if (code == Cmd::Pause) {
            playing->bPlaying = false;
        }
    }
    McfAnimation* chosen = named ? named : byDefault;
    if (!chosen)
        return;
    if (code == Cmd::Stop) {
        chosen->fTime = 0;
        chosen->bPlaying = false;
    } else if (code == Cmd::Play) {
        // Rewinds and halts all of the object's animations first, so that just the chosen one
        // plays afterwards.
        for (McfAnimation& animation : object.mAnimations) {
            animation.fTime = 0;
            animation.bPlaying = false;
        }
        chosen->fTime = 0;
        chosen->bPlaying = true;
    }
}

} // namespace

void Player::ExecuteAnimation(CommandCode code, const std::string& argument, McfObject* itemObject,
                              McfObject* target, ScriptItem* item)
{
    ScreenEntry* screen = CommandScreen(item);
    McfFile* first = screen ? screen->mScene.get() : nullptr;
    if (!first)
        return;
    // The item object's nested scene takes precedence over the target's.
    McfFile* nested = itemObject && itemObject->mNested ? itemObject->mNested
                      : target && target->mNested   ? target->mNested
                                                    : nullptr;
    // With a name but no target, the whole scene is searched, and only a matching name may start
    // an animation; otherwise PLAY would start the default of every object. With a target or an
    // empty argument, the default stands in for a missing name.
    const bool defaultCounts = target || argument.empty();
    McfFile* scenes[2] = {first, nested};
    for (int pass = 0; pass < 2; ++pass) {
        McfFile* scene = scenes[pass];
        // Only the nested scene can be null here, since the first was checked above.
        if (!scene)
            break;
        if (target && pass == 0) {
            AnimateObject(code, *target, argument, defaultCounts);
        } else if (argument.empty()) {
            // An empty argument means one object, not the whole scene: the target if bound, else
            // the item's own.
            if (McfObject* object = target ? target : itemObject)
                AnimateObject(code, *object, argument, defaultCounts);
        } else {
            for (int i = 0; i < scene->ObjectCount(); ++i)
                if (McfObject* object = scene->GetObject(i))
                    AnimateObject(code, *object, argument, defaultCounts);
        }
        if (target && target->mVideoKind == 1)
            ExecuteVideoStep(code, *target);
    }
}

} // namespace Kite
