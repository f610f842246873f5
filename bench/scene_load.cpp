// Scene load time for a scene of 500 objects, each with two frames, a
// script block and a default animation. Floor in the same rounds,
// alternating: TinyXML reading the same file into a document, the XML part
// of the load. Figures are medians. Goal: within one 16 ms frame, so that a
// screen entered during play never stalls for longer than a frame.
#include "BenchFiles.h"
#include "BenchRenderer.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

namespace {

std::string BigScene(int objects)
{
    std::string xml = "<resource><init><action name=\"_enter\" script=\"entered = 1\"/></init>";
    for (int i = 0; i < objects; ++i) {
        std::string n = std::to_string(i);
        xml += "<object><properties name=\"Object " + n + "\" x=\"" + std::to_string(i % 1000) + ".5\" y=\"" +
               std::to_string(i % 700) + "\" sx=\"90\" a=\"12\"><script script=\"CLICK: SHOW\">"
               "<action name=\"_mousedown\" script=\"clicked = " + n + "\"/></script></properties>"
               "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\"/><frame x=\"32\" y=\"0\" w=\"32\" h=\"32\"/>"
               "<animation preset=\"idle\" default=\"1\" loop=\"1\"><y curve=\"1\"><key frame=\"0\">0</key>"
               "<key frame=\"24\">10</key></y><f><key frame=\"0\">1</key></f></animation></object>";
    }
    return xml + "</resource>";
}

void SceneLoad500(benchmark::State& state)
{
    const bench::GameFolder folder;
    bench::WriteFile("data/xml/big.xml", BigScene(500));
    InitLua();
    bool loaded = true;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            Kite::McfFile scene("big", false);
            loaded = loaded && scene.mObjects.size() == 500;
        },
        [&] {
            TiXmlDocument document;
            loaded = loaded && document.LoadFile("data/xml/big.xml");
        });
    CloseLua();
    if (!loaded) {
        state.SkipWithError("the scene did not load");
        return;
    }
    bench::ReportUpperGoalWithBaseline(state, "a scene of 500 objects loaded (medians)", bench::Median(rounds.work) * 1e3,
                                       16.0, "ms", "floor: TinyXML reading the file",
                                       bench::Median(rounds.baseline) * 1e3);
}
BENCHMARK(SceneLoad500)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
