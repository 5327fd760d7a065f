// The one way the program ends early: wait for the file writes handed to the
// background writer, flush both standard streams, then end the process at
// once with the given status. No destructors run, so a running audio thread
// cannot turn the exit into an abort.
#pragma once

[[noreturn]] void fatal_exit(int status);
