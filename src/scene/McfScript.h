#pragma once
#include <string>
#include <vector>

// One "action" element of a script block. Actions whose names begin with
// '_' are scene event handlers; the others are actions of the game's
// command language.
struct McfAction {
    std::string mName;        // lower-cased
    std::string mText;        // empty after loading
    std::string mScript;      // as written
    std::string mScriptCopy;  // copy of the script text made at load
    std::string mTarget;      // as written
    int mValue = 0;
};

// A scene's "init" block or an object's "script" block.
struct McfScript {
    std::string mText; // the block's own "script" attribute, unchanged
    std::vector<McfAction> mActions;

    // The first action whose name equals the text exactly, or null.
    McfAction* FindAction(const std::string& name);
    const McfAction* FindAction(const std::string& name) const;
};
