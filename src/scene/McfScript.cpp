/*
 * Finds an action by linear search; the const overload reuses the other one, which modifies
 * nothing.
 */
#include "scene/McfScript.h"

McfAction* McfScript::FindAction(const std::string& name)
{
    for (McfAction& action : mActions)
        if (action.mName == name)
            return &action;
    return nullptr;
}

const McfAction* McfScript::FindAction(const std::string& name) const
{
    return const_cast<McfScript*>(this)->FindAction(name);
}
