#pragma once
#include <string_view>

// Names a data file that is wrong and why, on SDL's log (application
// category, warning priority, shown on stderr): once per file and reason, so
// a load retried every frame still logs one line.
void LogBadData(std::string_view file, std::string_view reason);
// Forgets what was logged, so that each pair is logged again (tests that
// read the log).
void ForgetLoggedBadData();
