#pragma once
#include "puzzles/PuzzleHost.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A PuzzleHost for tests: it records every report of a puzzle and answers
// from plain members the test sets. FireAction runs onFire when set (a test
// can run nested frames there, as a modal dialog would).
class RecordingHost : public Kite::PuzzleHost {
public:
    void FireAction(const std::string& action) override;
    bool IsFlagSet(const std::string& flag) override { return flags.count(flag) != 0; }
    void Tip(const std::string& key) override { tips.push_back(key); }
    void ShowMessage(const std::string& key) override { messages.push_back(key); }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void SetCursor(const std::string& name) override { cursors.push_back(name); }
    std::string GetString(const std::string& key) override;
    std::unique_ptr<Kite::Image> LoadImage(const std::string& path) override;
    bool IsPointBlocked(int x, int y) override { return blocked && blocked(x, y); }
    int Difficulty() override { return difficulty; }
    int LogicalWidth() override { return width; }
    int LogicalHeight() override { return height; }

    // How often an action was fired, a sound played, a message shown.
    int Fired(const std::string& action) const { return Count(fired, action); }
    int Played(const std::string& sound) const { return Count(sounds, sound); }
    int Shown(const std::string& key) const { return Count(messages, key); }
    void Set(const std::string& flag, bool on = true)
    {
        if (on)
            flags.insert(flag);
        else
            flags.erase(flag);
    }
    void Forget()
    {
        fired.clear();
        sounds.clear();
        messages.clear();
        tips.clear();
        cursors.clear();
    }

    std::vector<std::string> fired, sounds, messages, tips, cursors, imagesAsked;
    std::set<std::string> flags;
    std::map<std::string, std::string> strings;
    std::function<void(const std::string&)> onFire;
    std::function<bool(int, int)> blocked;
    int difficulty = 0;
    int width = 1366, height = 768;

private:
    static int Count(const std::vector<std::string>& list, const std::string& name)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }
};
