// Spawning a long list of waiting items, as a saved game can bring one: the
// running game spawns 16,384 names, each a copy appended to the global list.
// The baseline in the same rounds, alternating, is a list of 2,048 names;
// the ratio is the median time per name of the long list to that of the
// short one, which stays near 1 when spawning takes time in proportion to
// the list's length (about 10 when every name walked the growing list);
// goal: at most 2.
#include "game/Player.h"
#include "script/LuaHost.h"
#include "BenchFiles.h"
#include "BenchRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLong = 16384;
constexpr int kShort = 2048;

// A game of one screen whose global list holds the item "gem" and no
// "INIT": the worst case for a lookup that walks the list.
class BenchGame {
    const bench::GameFolder mFolder; // entered first, left last

public:
    BenchGame()
    {
        bench::WriteFile("data/xml/res.xml", "<scripts><script name=\"room\"/></scripts>");
        bench::WriteFile("data/xml/room.xml", "<resource><object><properties name=\"door\"/>"
                                              "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object></resource>");
        bench::WriteFile("data/xml/main.xml", "<items><item name=\"gem\"/></items>");
        InitLua();
        game = std::make_unique<Kite::Player>(nullptr, nullptr);
        game->NewSession(true, false);
        mItems = game->mItems;
    }
    ~BenchGame()
    {
        game.reset();
        CloseLua();
    }

    // Seconds to spawn that many waiting names, the list put back after.
    double Spawn(int names)
    {
        game->mSpawnLater.assign(static_cast<size_t>(names), "gem");
        const auto start = std::chrono::steady_clock::now();
        game->ProcessSpawnLater();
        const auto end = std::chrono::steady_clock::now();
        if (game->mItems.size() != mItems.size() + static_cast<size_t>(names))
            std::abort();
        game->mItems = mItems;
        return std::chrono::duration<double>(end - start).count();
    }

    std::unique_ptr<Kite::Player> game;

private:
    Kite::ScriptItemList mItems;
};

void SpawnSixteenThousandNames(benchmark::State& state)
{
    BenchGame bench;
    std::vector<double> perLong, perShort; // seconds per name, one of each a round
    for (auto _ : state) {
        const double engine = bench.Spawn(kLong);
        perShort.push_back(bench.Spawn(kShort) / kShort);
        perLong.push_back(engine / kLong);
        state.SetIterationTime(engine);
    }
    bench::ReportRatioToBaseline(state, "time per name of 16,384 names (medians)", bench::Median(perLong) * 1e9, "ns",
                                 "the same per name of 2,048", bench::Median(perShort) * 1e9, 2.0);
}
BENCHMARK(SpawnSixteenThousandNames)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
