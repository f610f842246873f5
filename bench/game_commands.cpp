// Costs of the command language: parsing 10,000 command texts, running a
// 20-command list and loading a screen of 300 scripted objects. Each bench
// times its baseline in the same rounds, alternating, and prints the
// medians, the ratio and the verdict:
// - parsing: the same texts parsed by a plain parser doing the same steps
//   (words cut at blanks and semicolons, the stop mark, name and value,
//   the keyword looked up in a hash table, each command kept with its
//   text); goal: within 1.1 x of it, parsing being a plain loop.
// - running: the same 20 commands (conditions included) made by direct
//   calls; goal: at most 2 us for the list, 100 ns a command, so that a
//   screen whose 300 objects all run such a list (entering it, loading a
//   game) spends under a millisecond on them.
// - loading: the floor is the same scene loaded alone, without the
//   screen's scripts; goal: the screen within one 16 ms frame.
#include "BenchRenderer.h"
#include "support/TempGameDir.h"
#include "base/FileUtil.h"
#include "base/Random.h"
#include "game/Player.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A temporary game folder with the interpreter started, for the life of a
// bench.
class BenchFolder {
public:
    BenchFolder()
    {
        mFolder.Write("data/lua/common.lua", "function CheckGlobal(c, h) return 0 end");
        fs::create_directories("data/lua_auto");
        InitLua();
    }
    ~BenchFolder() { CloseLua(); }

private:
    TempGameDir mFolder;
};

std::vector<std::string> Texts(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        texts.push_back("IFSET=flag_" + n + " IFHAVE=key_" + n + " HIDE=door_" + n + " ELSE SHOW=door_" + n +
                        ";SFX=gui/click #NAV=HALL_" + n + " DELAY=RND13 ACTION=open_" + n + " score=" + n);
    }
    return texts;
}

// A command as the plain parser keeps it.
struct PlainCommand {
    int code = 0;
    bool stop = false;
    std::string argument;
};

// The keywords of the bench's texts with their codes.
const std::unordered_map<std::string_view, int>& PlainKeywords()
{
    static const std::unordered_map<std::string_view, int> table = {
        {"IFSET", 18}, {"IFHAVE", 13}, {"HIDE", 2}, {"ELSE", 11}, {"SHOW", 4},
        {"SFX", 58},   {"NAV", 57},    {"DELAY", 56}, {"ACTION", 38}};
    return table;
}

// The baseline parser: the steps of the command parser written plainly.
void PlainParse(std::string_view text, std::vector<PlainCommand>& out)
{
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == ';') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != ';')
            ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        PlainCommand& command = out.emplace_back();
        command.stop = word.front() == '#';
        if (command.stop)
            word.remove_prefix(1);
        const size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
        char upper[16];
        if (name.size() <= sizeof upper) {
            for (size_t k = 0; k < name.size(); ++k)
                upper[k] = name[k] >= 'a' && name[k] <= 'z' ? static_cast<char>(name[k] - 'a' + 'A') : name[k];
            const auto found = PlainKeywords().find(std::string_view(upper, name.size()));
            command.code = found == PlainKeywords().end() ? 0 : found->second;
        }
        if (command.code != 0) {
            command.argument.assign(value);
        } else {
            command.argument.assign(name);
            command.argument += '=';
            command.argument.append(value);
        }
    }
}

void ParseTenThousandTexts(benchmark::State& state)
{
    const std::vector<std::string> texts = Texts(10000);
    Kite::CommandList list;
    std::vector<PlainCommand> plain;
    // The plain parser must find the same commands.
    for (const std::string& text : texts) {
        Kite::Player::ParseCommands(text, list);
        PlainParse(text, plain);
        for (size_t k = 0; k < list.size() && list.size() == plain.size(); ++k)
            if (list[k].mCode != plain[k].code || list[k].bStop != plain[k].stop ||
                list[k].mArgument != plain[k].argument)
                plain.clear();
        if (list.size() != plain.size()) {
            state.SkipWithError("the plain parser finds other commands");
            return;
        }
    }
    size_t parsed = 0, plainParsed = 0;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            for (const std::string& text : texts) {
                Kite::Player::ParseCommands(text, list);
                parsed += list.size();
            }
        },
        [&] {
            for (const std::string& text : texts) {
                PlainParse(text, plain);
                plainParsed += plain.size();
            }
        });
    benchmark::DoNotOptimize(parsed + plainParsed);
    state.counters["texts"] = static_cast<double>(texts.size());
    bench::ReportRatioToBaseline(state, "10,000 texts parsed (medians)", bench::Median(rounds.work) * 1e3, "ms",
                                 "a plain parser doing the same steps", bench::Median(rounds.baseline) * 1e3, 1.1);
}
BENCHMARK(ParseTenThousandTexts)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* kTwentyCommands = "IFSET=a SET=b CLEAR=b IFCLEAR=b SET=c HIDENOW=o1 SHOWNOW=o1 IFVISIBLE=o1 DX=3 DY=4 "
                              "COLOR=red IFHAVE=gem SET=x ELSE CLEAR=c IFENABLED=o2 ENABLE=o2 HIDENOW=o2 SHOWNOW=o2 "
                              "IFRND=50";

void RunTwentyCommands(benchmark::State& state)
{
    BenchFolder folder;
    WriteTestFile("data/xml/res.xml", "<scripts><script name=\"room\"/></scripts>");
    WriteTestFile("data/xml/room.xml",
                       "<resource><object><properties name=\"o1\"><script script=\"\"/></properties>"
                       "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object><object><properties name=\"o2\"/>"
                       "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object></resource>");
    WriteTestFile("data/xml/main.xml", "<items><item name=\"gem\"/></items>");
    Kite::Player game(nullptr, nullptr);
    game.NewSession(true, false);
    Kite::ScriptItem* item = &game.mScreenSelect->Screens[0].mScreenItems[0];
    Kite::CommandList list;
    Kite::Player::ParseCommands(kTwentyCommands, list);
    game.BindCommandTargets(list, 0);
    constexpr int kRuns = 10000; // a round

    // Baseline: the same list written as direct calls, condition by
    // condition: the flags as the story flags are kept (SET adds a missing
    // flag, CLEAR removes the first), IFHAVE as a look-up of the item by
    // name among the global items, IFRND as a drawn number.
    McfObject* o1 = game.mScreenSelect->Screens[0].mScene->FindObject("o1");
    McfObject* o2 = game.mScreenSelect->Screens[0].mScene->FindObject("o2");
    std::vector<std::string> flags;
    auto has = [&flags](const char* f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
    auto set = [&](const char* f) {
        if (!has(f))
            flags.push_back(f);
    };
    auto clear = [&flags](const char* f) {
        auto found = std::find(flags.begin(), flags.end(), f);
        if (found != flags.end())
            flags.erase(found);
    };
    auto inInventory = [&game](const char* name) {
        for (const Kite::ScriptItem& i : game.mItems)
            if (EqualsNoCase(i.mName, name) && i.InInventory())
                return true;
        return false;
    };
    auto direct = [&] {
        if (has("a")) // IFSET=a SET=b
            set("b");
        clear("b");
        if (!has("b")) // IFCLEAR=b SET=c
            set("c");
        HideObject(o1, false);
        ShowObject(o1, false);
        if (!o1->bHidden && !o1->bInvisible) { // IFVISIBLE=o1 DX DY COLOR
            o1->fX = o1->fHomeX + 3;
            o1->fY = o1->fHomeY + 4;
            o1->mRed = 255, o1->mGreen = 0, o1->mBlue = 0;
        }
        if (inInventory("gem")) // IFHAVE=gem SET=x ELSE CLEAR=c
            set("x");
        else
            clear("c");
        if (!o2->IsLocked()) // IFENABLED=o2 ENABLE=o2
            o2->mFlags &= ~kObjectLocked;
        HideObject(o2, false);
        ShowObject(o2, false);
        benchmark::DoNotOptimize(Kite::Rand() % 100 > 50); // IFRND=50
        benchmark::DoNotOptimize(flags.data());
    };
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            for (int i = 0; i < kRuns; ++i)
                game.RunCommands(list, item, true);
        },
        [&] {
            for (int i = 0; i < kRuns; ++i)
                direct();
        });
    bench::ReportUpperGoalWithBaseline(state, "a run of 20 commands (medians)", bench::Median(rounds.work) / kRuns * 1e6,
                                       2.0, "us", "the same commands as direct calls",
                                       bench::Median(rounds.baseline) / kRuns * 1e6);
}
BENCHMARK(RunTwentyCommands)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string ScriptedScene(int objects)
{
    std::string xml = "<resource><init script=\"SET=ready\"><action name=\"ENTER\" script=\"TIP=HELLO\"/></init>";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        const std::string other = std::to_string((i + 1) % objects);
        xml += "<object><properties name=\"object " + n + "\" x=\"" + std::to_string(i % 1000) + "\" y=\"" +
               std::to_string(i % 700) + "\"><script script=\"IFSET=open_" + n + " HIDENOW\">"
               "<action name=\"CLICK\" script=\"IFHAVE=key SHOW=object-" + other + " ELSE TIP=LOCKED_" + n +
               " SFX=gui/click SET=clicked_" + n + "\"/>"
               "<action name=\"APPLY\" target=\"object_" + other + "\" script=\"REMOVE=key HIDE=object-" + other +
               "\"/><action name=\"_mousedown\" script=\"x = " + n + "\"/></script></properties>"
               "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\"/></object>";
    }
    return xml + "</resource>";
}

void LoadScreenOf300ScriptedObjects(benchmark::State& state)
{
    BenchFolder folder;
    WriteTestFile("data/xml/res.xml", "<scripts><script name=\"big\"/></scripts>");
    WriteTestFile("data/xml/big.xml", ScriptedScene(300));
    WriteTestFile("data/xml/main.xml", "<items><item name=\"key\"/></items>");
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [] {
            Kite::Player game(nullptr, nullptr);
            game.NewSession(true, false);
            benchmark::DoNotOptimize(game.mScreenSelect->Screens[0].mScreenItems.size());
        },
        [] {
            Kite::McfFile scene("big", false);
            benchmark::DoNotOptimize(scene.mObjects.data());
        });
    bench::ReportUpperGoalWithBaseline(state, "a screen of 300 scripted objects loaded (medians)",
                                       bench::Median(rounds.work) * 1e3, 16, "ms", "floor: its scene loaded alone",
                                       bench::Median(rounds.baseline) * 1e3);
}
BENCHMARK(LoadScreenOf300ScriptedObjects)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
