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

// The same in two steps, for children that run side by side: start_child
// forks (a child with pid -1 could not be started), finish_child collects the
// child's output to its end and waits for it.
struct StartedChild {
    int pid;
    int output;  // the read end of the child's standard output
};
StartedChild start_child(const std::function<void()>& body);
ChildResult finish_child(StartedChild child);

// In a child: permission checks do not apply to root, so a root child becomes
// the unprivileged user "nobody" (65534). Ends the child when that fails.
void drop_root_in_child();
