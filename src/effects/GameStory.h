#pragma once
#include <string>

namespace Kite {

// What the running game offers to object effects that follow the story: its
// story flags and the actions of its global items. The running game
// implements it; effects find it through RunningGameStory.
class GameStory {
public:
    virtual ~GameStory() = default;
    // The flag test of the command language (IFSET).
    virtual bool IsFlagSet(const std::string& flag) const = 0;
    // The flag clear of the command language (CLEAR).
    virtual void ClearFlag(const std::string& flag) = 0;
    // Runs the named action of the global item of that name in init mode,
    // when both exist. Commands may replace or remove the calling effect.
    virtual void RunGlobalAction(const std::string& item, const std::string& action) = 0;
};

// The query answers the story of the game that runs now, or null. Installed
// by the game; without one no game runs.
using GameStoryQuery = GameStory* (*)();
void SetGameStoryQuery(GameStoryQuery query);
GameStory* RunningGameStory();

} // namespace Kite
