#pragma once
#include <string>

// Opens a file that lies beside the executable with the desktop's opener.
// Only a plain file name is accepted (no folders, no "..", no leading '-'),
// and it must be a regular file; a shortcut file (".url") opens its http or
// https address. Nothing runs through a shell. A shortcut without such an
// address is named in the log; other refusals are silent.
void OpenWithShell(const std::string& fileName);

// Validates a request of OpenWithShell; on success fills the argument that
// the opener gets (an address or an absolute file path).
bool ResolveShellTarget(const std::string& folder, const std::string& fileName, std::string& target);

// Shows the system cursor of that name ("hand", "down", ...); any other name
// gives the arrow. Cursors are made once and freed by ShutdownSystemCursors.
void SetNamedSystemCursor(const std::string& name);
void ShutdownSystemCursors();

// Which system cursor a name maps to (an SDL_SystemCursor value).
int SystemCursorForName(const std::string& name);

// Setting the desktop wallpaper is not supported on this platform.
void SetDesktopWallpaper(const std::string& relativePath);
