#pragma once
// A puzzle host for the benchmarks: no flags, no sounds, no messages, no
// pictures of its own, the logical screen of 1366 x 768. A bench overrides
// what its puzzles need.
#include "graphics/Image.h"
#include "puzzles/PuzzleHost.h"

#include <memory>
#include <string>

namespace bench {

class PuzzleHost : public Kite::PuzzleHost {
public:
    void FireAction(const std::string&) override {}
    bool IsFlagSet(const std::string&) override { return false; }
    void Tip(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void PlaySound(const std::string&) override {}
    void SetCursor(const std::string&) override {}
    std::string GetString(const std::string&) override { return std::string(); }
    std::unique_ptr<Kite::Image> LoadImage(const std::string&) override { return nullptr; }
    bool IsPointBlocked(int, int) override { return false; }
    int Difficulty() override { return 0; }
    int LogicalWidth() override { return 1366; }
    int LogicalHeight() override { return 768; }
};

} // namespace bench
