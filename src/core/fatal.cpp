#include "core/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "core/background_file_writer.h"

[[noreturn]] void fatal_exit(int status) {
    // The saves the game handed over before the fault were whole and asked
    // for: they land first. The writer's thread only writes files and takes
    // no lock of the game's, so waiting for it cannot hang; reached on that
    // thread itself, the flush returns at once.
    background_file_writer().flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(status);
}
