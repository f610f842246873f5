/*
 * Runs a function in a forked process and turns the way that process ends into a gtest result. The
 * parent polls with a deadline instead of blocking, so a hanging body costs at most the limit; an
 * exit code of 0 counts as success, while a signal or another code is a failure.
 */
#include "support/BoundedChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

std::optional<int> WaitForChild(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs. Asking before looking at the
        // clock lets a child that has already ended count even when the deadline has passed.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // The killed child still has to be reaped, or it would remain as a zombie.
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

::testing::AssertionResult EndsWithin(std::chrono::seconds limit, const std::function<void()>& body)
{
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        body();
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors that belong to the parent's copy of
        // the program, and also the stdio flush, hence the explicit one before it.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    const std::optional<int> status = WaitForChild(child, std::chrono::steady_clock::now() + limit);
    if (!status)
        return ::testing::AssertionFailure() << "did not end within " << limit.count() << " s: it hangs";
    if (WIFSIGNALED(*status))
        return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(*status);
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return ::testing::AssertionFailure() << "failed (its failures are above)";
    return ::testing::AssertionSuccess();
}
