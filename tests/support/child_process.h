// Running a piece of a test in a forked child: for saves that must survive a
// kill, a full disk or missing permissions without touching the test process.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    int status;          // as waitpid reports it; -1 when no child could be started
    std::string output;  // everything the child wrote to standard output
};

// Runs body in a forked child, which then exits with status 0 unless body ends
// it first; collects the child's standard output.
ChildResult run_in_child(const std::function<void()>& body);

// In a child: permission checks do not apply to root, so a root child becomes
// the unprivileged user "nobody" (65534). Ends the child when that fails.
void drop_root_in_child();
