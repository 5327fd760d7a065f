// The C library heap's settings for the whole process: memory freed after a
// burst of objects, or around a draw call of the software renderer, stays with
// the process for the next one instead of going back to the system. Depends on the C library's
// allocator (glibc).
#pragma once

#include <cstddef>

// Call at the start of the program (the real window calls it too); calling it
// again changes nothing.
void configure_heap();

// Writes `bytes` of fresh heap memory and frees it again, so that the next
// bursts (a map's build, the software renderer's first full frames) find
// those pages made instead of taking a page fault for each: the first touch
// of a page costs tens of microseconds on a virtual machine. The freed pages
// stay at the heap's top (configure_heap keeps them). Blocks at or above the
// mmap threshold would go straight back to the system, so nothing is done
// for them.
void warm_heap_top(std::size_t bytes);
