/*
 * Saves and reloads a game on behalf of the exchange puzzles' tests, and describes the scene's
 * objects for comparison. A store from SaveGame is what ContinueGame expects, with the same slot.
 */
#include "ExchangeTest.h"

#include "scene/McfFile.h"

#include <gtest/gtest.h>

ValueStore ExchangeTest::SaveGame(int slot)
{
    ValueStore store;
    EXPECT_TRUE(puzzle->Save(store));
    // This has to be checked before SaveState, which writes the scene's keys into the same store.
    EXPECT_EQ(store.Serialize(), ValueStore().Serialize()) << "the puzzle writes no key of its own";
    scene->SaveState(store, slot);
    ValueStore read;
    EXPECT_TRUE(read.Parse(store.Serialize()));
    return read;
}

void ExchangeTest::ContinueGame(const ValueStore& saved, const std::string& sceneName, const std::string& puzzleName,
                                int slot)
{
    // The old puzzle was made on the scene that is about to be replaced, so it goes first.
    puzzle.reset();
    LoadScene(sceneName);
    puzzle = Kite::MakeScreenPuzzle(puzzleName, scene, host);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(scene->LoadState(saved, slot));
    ASSERT_TRUE(puzzle->Load(const_cast<ValueStore&>(saved)));
}

// Adding 0.0f turns an angle of -0 into +0, which would otherwise print as "-0.000000" and make
// equal states differ.
std::string ExchangeTest::Fingerprint() const
{
    std::string out;
    for (const auto& o : scene->mObjects)
        out += o->mName + ":" + std::to_string(o->fX) + "," + std::to_string(o->fY) + "," + std::to_string(o->fAngle + 0.0f) +
               "," + std::to_string(o->fUserX) + "," + std::to_string(o->fUserY) + "," + std::to_string(o->mRed) +
               "," + std::to_string(o->mGreen) + "," + std::to_string(o->mBlue) + (o->bHidden ? "h" : "") +
               (o->IsLocked() ? "l" : "") + ";";
    return out;
}

McfObject* ExchangeTest::Under(float x, float y) const
{
    return scene->GetObject(scene->FindObjectAt(ScreenX(x), ScreenY(y)));
}
