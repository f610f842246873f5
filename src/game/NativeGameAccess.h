#pragma once

namespace Kite {

class RunningGameAccess;

// The running game and its menu as the script functions reach them; the
// application installs it at start.
RunningGameAccess& NativeGameAccess();

} // namespace Kite
