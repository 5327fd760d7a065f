#include "core/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

[[noreturn]] void fatal_exit(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(status);
}
