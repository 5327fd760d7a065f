// The C library heap's settings for the whole process: memory freed after a
// burst of objects, or around a draw call of the software renderer, stays with
// the process for the next one instead of going back to the system. Depends on the C library's
// allocator (glibc).
#pragma once

// Call at the start of the program (the real window calls it too); calling it
// again changes nothing.
void configure_heap();
