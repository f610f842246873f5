#include "framework/Board.h"
#include "framework/GameApp.h"

namespace Kite {

Board::Board(GameApp* app) : mApp(app) {}
Board::~Board() = default;

void Board::SetCursor(const std::string&) {}
void Board::SetPaused(bool) {}
void Board::SaveProfileAtExit() {}
void Board::Update(float) {}
void Board::Draw(DrawContext*) {}

} // namespace Kite
