#pragma once
#include "base/StringSource.h" // GetAppString

#include <memory>
#include <string>

struct McfObject;

namespace Kite {

class Image;
class McfFile;

// What the running game asks of the application: shared scenes, sounds by
// name, the string table, the cursor and the shutdown, through the services
// the application installs. Each does nothing (null, false, empty) without
// an application.

// The shared scene of that name from the application's scene cache (the
// shared empty scene when it does not load).
McfFile* SharedScene(const std::string& name);
bool PlayGameSound(const std::string& name, float lowLevel, float highLevel, bool stop, bool loop);
void StopGameSounds();
void SetAppString(const std::string& key, const std::string& value);
// The cursor of that name from the "cursors" scene for the next frame.
void SetGameCursor(const std::string& name);
// An object of the "cursors" scene (any object of the scene) as the cursor
// for the next frame; null asks for the default cursor.
void SetGameCursorObject(McfObject* object);
// The "cursors" scene the Board draws its cursors from.
McfFile* CursorScene();
// An event for the music and ambient scheme ("enter" or "leave" with a
// scene name).
void SoundSchemeEvent(const char* event, const std::string& name);
// The application's shutdown, which ends the frame loop.
void ShutdownApp();
// An image by path, owned by the caller; null (and a log line) when no
// file is found.
std::unique_ptr<Image> LoadGameImage(const std::string& path);
// The logical screen (1366 x 768 without an application).
int LogicalScreenWidth();
int LogicalScreenHeight();
// The layout sizes: the screens' width (1366 by default), the width without
// widescreen (1024) and the height (768).
int GameLayoutWidth();
int GameLayoutNarrowWidth();
int GameLayoutHeight();

} // namespace Kite
