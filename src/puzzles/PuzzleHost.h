#pragma once
#include <memory>
#include <string>

namespace Kite {

class Image;

// What a puzzle may ask of the running game. Puzzles sit below the game
// layer, so they reach it only through this seam: the game implements it
// (one object that outlives every puzzle it serves), tests record it.
//
// Puzzles never call the application, the Board or the running game
// directly; everything they report goes through FireAction.
class PuzzleHost {
public:
    virtual ~PuzzleHost() = default;

    // Runs the action of that name of the active screen's "INIT" item with
    // init flag false; nothing when the item or the action is missing. The
    // action may run nested frames (a modal dialog) before it returns.
    virtual void FireAction(const std::string& action) = 0;
    // The command IFSET on the flag: true when the story flag is set.
    virtual bool IsFlagSet(const std::string& flag) = 0;
    // The command TIP with a string-table key and no item.
    virtual void Tip(const std::string& key) = 0;
    // Shows the string-table text of the key in the message bar for 5 s.
    virtual void ShowMessage(const std::string& key) = 0;
    // Plays a sound by name at full level, no stop, no loop.
    virtual void PlaySound(const std::string& name) = 0;
    // Asks for the cursor of that name for the frame at hand.
    virtual void SetCursor(const std::string& name) = 0;
    // The string-table text of the key (empty when missing).
    virtual std::string GetString(const std::string& key) = 0;
    // An image by path, owned by the caller; null when no file is found.
    virtual std::unique_ptr<Image> LoadImage(const std::string& path) = 0;
    // Whether the screen manager has something over that point.
    virtual bool IsPointBlocked(int x, int y) = 0;
    // The current profile's difficulty (0 without a profile).
    virtual int Difficulty() = 0;
    // The logical screen.
    virtual int LogicalWidth() = 0;
    virtual int LogicalHeight() = 0;
};

} // namespace Kite
