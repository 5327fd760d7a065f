// The C library heap's settings for the whole process: memory freed after a
// burst of objects stays with the process for the next burst instead of going
// back to the system. Depends on the C library's allocator (glibc).
#pragma once

// Call once at the start of the program.
void configure_heap();
