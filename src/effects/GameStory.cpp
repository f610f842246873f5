#include "effects/GameStory.h"

namespace Kite {

namespace {
GameStoryQuery gQuery = nullptr;
} // namespace

void SetGameStoryQuery(GameStoryQuery query) { gQuery = query; }
GameStory* RunningGameStory() { return gQuery ? gQuery() : nullptr; }

} // namespace Kite
