/*
 * Supplies the scripts and scene data for a small game, and leaves writing the files and starting
 * Lua to PrepareFuzzGameFolder. The pieces refer to each other by name: actions in room add and
 * remove the items of main.xml, and a click leads to room_zi_1, whose nav_back leads to its
 * parent. Preparing changes the working directory and makes the script state, so it has to come
 * before any scene is loaded.
 */
#pragma once
// A small game for the fuzz targets of the command language: two screens
// whose objects run actions, delays and spawning, and the global items.
#include "support/FuzzGameFolder.h"

#include <string>

inline bool PrepareFuzzGame(const char* name)
{
    // Script functions that a plain command word could reach and that would
    // read files or write the log are taken away.
    const std::string common =
        "function CheckGlobal(c, h) local t = rawget(_G, c) "
        "if type(t) ~= 'table' or type(t[h]) ~= 'function' then return 0 end t[h]() return 1 end "
        "dofile = nil loadfile = nil require = nil print = function() end "
        "function count(v) counted = (counted or 0) + 1 end";
    // Some actions of object a run in circles: loop restarts itself through a delay of 0, deep
    // calls itself with no delay, and gone deletes itself before running spawn. The Lua function
    // count ignores its argument and adds one to counted at each call.
    return PrepareFuzzGameFolder(
        name, common,
        {{"data/xml/res.xml", "<scripts><script name=\"room\"/><script name=\"main\"/><script name=\"room_zi_1\"/></scripts>"},
         {"data/xml/room.xml",
          "<resource><init script=\"SET=ready\">"
          "<action name=\"SPAWN\" script=\"count=1\"/><action name=\"SPAWN_COIN\" script=\"ADD=gem\"/>"
          "<action name=\"solved\" script=\"HINT=a,b\"/></init>"
          "<object><properties name=\"a\" x=\"10\" y=\"10\"><script script=\"HIDENOW\">"
          "<action name=\"click\" script=\"ADD=coin SFX=x NAV=ROOM_ZI_1\"/>"
          "<action name=\"loop\" script=\"DELAY=0 ACTION=loop\"/>"
          "<action name=\"deep\" script=\"ACTION=deep\"/>"
          "<action name=\"spawn\" script=\"ADD=coin ADD=!gem DELAY=RND12 ADD=key\"/>"
          "<action name=\"gone\" script=\"DELETEACTION=gone ACTION=spawn\"/>"
          "</script></properties><frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>"
          "<animation preset=\"open\"><x><key frame=\"0\">0</key><key frame=\"4\">3</key></x></animation></object>"
          "<object><properties name=\"b\" x=\"20\" y=\"10\"><script script=\"\">"
          "<action name=\"apply\" target=\"a\" script=\"USE REMOVE=coin CURSOR=a\"/></script></properties>"
          "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object>"
          "<object><properties name=\"old door\"/></object></resource>"},
         {"data/xml/room_zi_1.xml",
          "<resource><init script=\"PARENT=ROOM\"/><object><properties name=\"nav_back\"><script script=\"\">"
          "<action name=\"click\" script=\"NAV=PARENT\"/></script></properties></object></resource>"},
         {"data/xml/main.xml",
          "<items><item name=\"INIT\"><action name=\"SPAWN\" script=\"count=1\"/></item>"
          "<item name=\"coin\" script=\"GROUP=1\"/><item name=\"gem\"/><item name=\"key\"/>"
          "<item name=\"NAV_BACK\"/></items>"}});
}
