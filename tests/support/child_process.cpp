/*
 * Forks a child whose standard output goes into a pipe, runs the body there and ends it with
 * _exit; the parent reads that pipe to its end, then reaps the child with waitpid.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

StartedChild start_child(const std::function<void()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, -1};
    // Flushed before the fork so that output still buffered in the parent is not written by both
    // processes.
    std::cout.flush();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {-1, -1};
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        body();
        std::cout.flush();
        _exit(0);
    }
    // The parent closes its copy of the write end so that read reaches end of file once the child
    // exits.
    close(fds[1]);
    return {pid, fds[0]};
}

ChildResult finish_child(StartedChild child) {
    if (child.pid < 0)
        return {-1, ""};
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = read(child.output, buffer, sizeof buffer)) > 0)
        output.append(buffer, n);
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return {status, output};
}

ChildResult run_in_child(const std::function<void()>& body) {
    return finish_child(start_child(body));
}

void drop_root_in_child() {
    if (geteuid() != 0)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(99);
}
