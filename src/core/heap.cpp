// Heap settings; see heap.h.
//
// The game allocates in bursts and frees them again: opening the inventory
// makes hundreds of glyph objects in one tick and closing it frees them, and
// every map change frees one map's objects and builds the next. With glibc's
// defaults, freeing a burst that ends at the top of the heap hands those pages
// back to the system (the trim threshold starts at 128 KiB), so the next burst
// faults every page in again. A first touch of a page is the dear part (tens
// of microseconds each on a virtual machine), which made 10,000 glyph objects
// cost tens of milliseconds instead of one or two. The software renderer does
// the same around every draw call (several megabytes allocated and freed, and
// a texture re-specified each frame), a few tenths of a millisecond per draw
// with the defaults. The heap therefore keeps up
// to kKeptFreeTop of freed memory at its top and grows in kGrowthPad steps.
//
// Fixing the trim threshold turns off glibc's sliding mmap threshold, which
// would otherwise move blocks up to 32 MiB (pictures, sound buffers) onto the
// heap after the first such block is freed; it is pinned at that limit so
// those blocks reuse warm heap pages as they did.
#include "core/heap.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int kMiB = 1 << 20;
constexpr int kKeptFreeTop = 64 * kMiB;
constexpr int kGrowthPad = 16 * kMiB;  // address space only: untouched pages cost nothing
constexpr int kMmapThreshold = 32 * kMiB;

}  // namespace

void configure_heap() {
    mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
    mallopt(M_TOP_PAD, kGrowthPad);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

void warm_heap_top(std::size_t bytes) {
    if (bytes == 0 || bytes >= static_cast<std::size_t>(kMmapThreshold)) {
        return;
    }
    void* block = std::malloc(bytes);
    if (block == nullptr) {
        return;
    }
    // Written through a volatile pointer: a store the compiler can see freed
    // unread would otherwise be dropped.
    volatile unsigned char* const bytes_of = static_cast<unsigned char*>(block);
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t at = 0; at < bytes; at += page) {
        bytes_of[at] = 0;
    }
    std::free(block);
}
