#pragma once
#include <string_view>

namespace Kite {

// Names bad data in the log (SDL's log, warning priority, visible on stderr):
// the file and the reason, once per file and reason, so that a load retried
// every frame logs one line.
void LogBadData(std::string_view file, std::string_view reason);
// Forgets what was logged, so that the next report of each is logged again
// (tests that read the log).
void ForgetLoggedBadData();

} // namespace Kite
