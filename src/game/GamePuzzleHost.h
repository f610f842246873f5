#pragma once
#include "puzzles/PuzzleHost.h"

namespace Kite {

class Player;

// The running game's side of the puzzle seam: what the puzzles of its
// screens may ask of it. The game owns one for as long as it lives, so it
// outlives every puzzle it serves.
class GamePuzzleHost : public PuzzleHost {
public:
    explicit GamePuzzleHost(Player& game) : mGame(game) {}

    void FireAction(const std::string& action) override;
    bool IsFlagSet(const std::string& flag) override;
    void Tip(const std::string& key) override;
    void ShowMessage(const std::string& key) override;
    void PlaySound(const std::string& name) override;
    void SetCursor(const std::string& name) override;
    std::string GetString(const std::string& key) override;
    std::unique_ptr<Image> LoadImage(const std::string& path) override;
    bool IsPointBlocked(int x, int y) override;
    int Difficulty() override;
    int LogicalWidth() override;
    int LogicalHeight() override;

private:
    Player& mGame;
};

} // namespace Kite
