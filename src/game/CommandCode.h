#pragma once
#include <cstdint>
#include <string_view>

namespace Kite {

// A word of the command language: 0 for a word that is no keyword, else the
// keyword's code (1 to 110). An action's name gives the code of its trigger.
using CommandCode = int32_t;

namespace Cmd {
inline constexpr CommandCode Word = 0, Apply = 1, Hide = 2, HideNow = 3, Show = 4, ShowNow = 5, Invisible = 6,
    Click = 7, Use = 8, IfVisible = 9, IfActive = 10, Else = 11, IfRnd = 12, IfHave = 13, IfNotHave = 14,
    IfHidden = 15, IfUsed = 16, IfCount = 17, IfSet = 18, IfClear = 19, Group = 20, Set = 21, Clear = 22,
    Freeze = 23, Dialog = 24, Tip = 27, Ach = 28, Add = 29, Remove = 30, Disable = 31, Enable = 32,
    ForceCenter = 33, HoScene = 34, Darkness = 35, Blink = 36, Stars = 37, Action = 38, IfDisabled = 39,
    IfEnabled = 40, Quake = 41, Transition = 42, Teleport = 43, ZParam = 44, Parallax = 45, Play = 46,
    Pause = 47, Loop = 48, OneWay = 49, Reverse = 50, NoSmooth = 51, LastFrame = 52, Cycle = 53, NoLoop = 54,
    Stop = 55, Delay = 56, Nav = 57, Sfx = 58, SfxStop = 59, Gui = 60, Fade = 61, AlphaSpeed = 62,
    DeleteAction = 63, Cursor = 64, CursorX = 65, CursorY = 66, CursorAng = 67, Indoor = 68, Outdoor = 69,
    Water = 70, Parent = 71, Top = 72, Clue = 73, ClueRemove = 74, IfClue = 75, IfScene = 76, IfNotClue = 77,
    IfSurvey = 78, ClueRef = 79, Intro = 80, Overlay = 81, Hint = 82, IntroStop = 83, IntroSpeed = 84,
    Quit = 86, Diary = 87, CleanVideos = 88, Shutdown = 89, Puzzle = 90, CmdText = 91, Story = 92,
    Flashlight = 93, UvLamp = 94, Rain = 95, MClear = 97, MShow = 98, MHide = 99, Help = 101, Lock = 102,
    Lock1 = 103, Color = 104, Dx = 105, Dy = 106, Fx = 107, Alias = 108, SetAlias = 109, Break = 110;
}

// The code of the keyword equal to the word, case ignored; 0 for a null
// word and for any other word. "APPLY1" to "APPLY4" give APPLY.
CommandCode CommandCodeFromKeyword(const char* word);
CommandCode CommandCodeFromKeyword(std::string_view word);

// The conditions: commands that the runner passes over while it skips.
bool IsConditionCode(CommandCode code);

} // namespace Kite
