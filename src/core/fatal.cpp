#include "core/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "core/background_file_writer.h"

[[noreturn]] void fatal_exit(int status) {
    // The saves the game handed over before the fault were whole and asked
    // for: they land first. The writer's thread takes no lock the caller may
    // hold, so waiting for it cannot hang (and it is never the caller).
    background_file_writer().flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(status);
}
