#pragma once
// Runs a test's body in a forked child and waits for it a bounded time: a
// fault that makes the body hang fails the test instead of holding the
// whole run. The child prints its own failures as usual and its exit code
// tells whether it had any.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

// Fork before anything starts threads that the body needs (make the
// application inside the body): the child has the calling thread only.
::testing::AssertionResult EndsWithin(std::chrono::seconds limit, const std::function<void()>& body);

// Waits for a child process until the deadline: its status as waitpid
// gives it, or nothing when it was still running then (it is killed and
// reaped) or could not be waited for.
std::optional<int> WaitForChild(pid_t child, std::chrono::steady_clock::time_point deadline);
