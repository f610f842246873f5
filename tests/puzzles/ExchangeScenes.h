#pragma once
// The scenes of the exchange and matching puzzles' tests, each laid out as
// its puzzle expects (scene coordinates of the 640 x 480 play area).
#include "PuzzleScene.h"

#include <string>

namespace ExchangeScenes {

// Books "1" to "5" on a shelf, 90 apart from x 190.
PuzzleScene Books(const std::string& name);
// Bars "1" to "6" one above the other, and "DOOR_CLOSED".
PuzzleScene Bars(const std::string& name);
// Tokens "1" to count on a ring of radius 150 round (320, 240), and
// "No_Circle".
PuzzleScene Ring(int count, const std::string& name);
// Glass pieces "1" to "18" in three rows, "GLASS" and a letter-named frame.
PuzzleScene Glass(const std::string& name);
// Arc pieces "PIECE_<p>_<r>" on two rings round (320, 240), "PIN" and
// "frame".
PuzzleScene Rings(const std::string& name);
// "GEAR" and "PIN" at (321, 238), the three stones anywhere.
PuzzleScene Gear(const std::string& name);
// "Item_1" to "Item_5" in distinct colours and "SELECTION".
PuzzleScene Grid(const std::string& name);
inline constexpr uint32_t kItemColours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};
// Fish pairs with shadows (the second member of pair `lacking` left out)
// and "Frame".
PuzzleScene Hooks(const std::string& name, int lacking = 0);
// Stone pairs and "NORASP".
PuzzleScene Stones(const std::string& name);
// Bases "B0" to "B7" and glows "F0" to "F7" on the wheel, spiders "S1" to
// "S7".
PuzzleScene Wheel(const std::string& name);
// Tiles "1" to "12" in three columns and four rows.
PuzzleScene Picture(const std::string& name);
float TileX(int node);
float TileY(int node);
// "FLOWER_1" to "FLOWER_10" in colours FlowerColour(d) and "POT".
PuzzleScene Pots(const std::string& name);
uint32_t FlowerColour(int digit);
// Piano keys "1" to "8" and "Wind_Rose".
PuzzleScene Keys(const std::string& name);

} // namespace ExchangeScenes
