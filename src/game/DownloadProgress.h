#pragma once

namespace Kite {

// How much of the game's data package is present, in percent. The whole
// game ships in one folder, so it is always complete.
inline int DownloadProgress() { return 100; }

} // namespace Kite
