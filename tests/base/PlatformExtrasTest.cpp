/*
 * Checks two platform helpers: the one that decides which file or address may be handed to the
 * desktop shell, and the one that turns a cursor name into an SDL cursor. The shell cases form a
 * table run against a throwaway folder, so a new rule needs a row and, where it depends on a file,
 * that file written beforehand.
 */
#include "base/PlatformExtras.h"
#include "support/TempGameDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

TEST(OpenWithShell, AcceptsOnlyPlainRegularFilesAndWebShortcuts)
{
    TempGameDir dir;
    // This file ends its lines with CR LF, yet the expected target has no CR, so the line ending
    // must be cut from the address.
    dir.Write("survey.url", "[InternetShortcut]\r\nURL=https://example.org/survey?a=1\r\n");
    dir.Write("game1.url", "[InternetShortcut]\nURL=file:///etc/passwd\n");
    dir.Write("game2.url", "[InternetShortcut]\nURL=http://x.test/a b\n");
    dir.Write("-rf", "x");
    dir.Write("readme.txt", "x");
    dir.Write("sub/inner.url", "URL=https://example.org/\n");
    std::filesystem::create_directory(dir.Path() + "/folder.url");

    // A null target on an accepted row means the absolute path is expected; on refused rows the
    // target is not compared.
    struct Case { const char* name; bool ok; const char* target; };
    const Case cases[] = {
        {"survey.url", true, "https://example.org/survey?a=1"},
        {"game1.url", false, ""},          // not a web address
        {"game2.url", false, ""},          // blanks would split the address
        {"readme.txt", true, nullptr},     // opened by its absolute path
        {"-rf", false, ""},                // looks like an option
        {"sub/inner.url", false, ""},      // not a plain name
        {"..\\survey.url", false, ""},
        {"../survey.url", false, ""},
        {"folder.url", false, ""},         // not a regular file
        {"missing.url", false, ""},
        {"", false, ""},
        {"a;rm -rf x", false, ""},
    };
    for (const Case& c : cases) {
        std::string target;
        EXPECT_EQ(ResolveShellTarget(dir.Path(), c.name, target), c.ok) << c.name;
        if (c.ok && c.target) {
            EXPECT_EQ(target, c.target) << c.name;
        }
        if (c.ok && !c.target) {
            EXPECT_EQ(target, dir.Path() + "/" + c.name);
        }
    }
}

TEST(SystemCursors, NamesMapOntoSystemCursors)
{
    EXPECT_EQ(SystemCursorForName("HAND"), SDL_SYSTEM_CURSOR_HAND);
    EXPECT_EQ(SystemCursorForName("finger"), SDL_SYSTEM_CURSOR_HAND);
    EXPECT_EQ(SystemCursorForName("down"), SDL_SYSTEM_CURSOR_SIZEALL);
    EXPECT_EQ(SystemCursorForName("LeftUp"), SDL_SYSTEM_CURSOR_SIZENS);
    EXPECT_EQ(SystemCursorForName("cursor"), SDL_SYSTEM_CURSOR_ARROW);
    // Without a cursor-capable driver nothing happens.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SetNamedSystemCursor("hand");
    // Asking twice for the same name covers the repeated call.
    SetNamedSystemCursor("hand");
    // Runs before SDL_Quit because system cursors depend on the video subsystem that SDL_Quit
    // takes down.
    ShutdownSystemCursors();
    SDL_Quit();
}
