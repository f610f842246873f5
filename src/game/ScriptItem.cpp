/*
 * Finds a script item's actions by scanning them in order and giving the index of the first match,
 * so list order decides between duplicates.
 */
#include "game/ScriptItem.h"

#include "base/FileUtil.h"

namespace Kite {

int ScriptItem::FindAction(CommandCode code, const std::string& targetName) const
{
    for (size_t i = 0; i < mActions.size(); ++i)
        if (mActions[i].mCode == code && (targetName.empty() || mActions[i].mTargetName == targetName))
            return static_cast<int>(i);
    return -1;
}

int ScriptItem::FindActionByName(const std::string& name) const
{
    for (size_t i = 0; i < mActions.size(); ++i)
        if (EqualsNoCase(mActions[i].mName, name))
            return static_cast<int>(i);
    return -1;
}

int ScriptItem::FindApplyAction(const McfObject* object) const
{
    // Without this test a null object would equal an unset target, and an unbound APPLY action
    // would be returned.
    if (!object)
        return -1;
    const bool ownTarget = mTargetObject == object;
    for (size_t i = 0; i < mActions.size(); ++i)
        if (mActions[i].mCode == Cmd::Apply && (ownTarget || mActions[i].mTarget == object))
            return static_cast<int>(i);
    return -1;
}

} // namespace Kite
