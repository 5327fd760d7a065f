// The heap's warm-up: memory it wrote and freed is handed out again without a
// page fault for each page.
#include "core/heap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults taken while a fresh block of the size is written whole.
long faults_to_write(std::size_t bytes) {
    const long before = minor_faults();
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    std::memset(block, 1, bytes);
    const long taken = minor_faults() - before;
    // Read back so that the writes are kept.
    EXPECT_EQ(block[bytes - 1], 1);
    std::free(block);
    return taken;
}

TEST(Heap, AWarmedTopServesTheNextBurstWithoutFaults) {
    if (kSanitizedHeap) {
        GTEST_SKIP() << "the sanitizer's allocator is not the C library's heap";
    }
    configure_heap();
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // A burst the heap has not held before grows it into new pages; freed,
    // they stay warm.
    ASSERT_GT(faults_to_write(4 * kMiB), 512);
    // A larger burst would fault for the rest; the warm-up takes those faults.
    warm_heap_top(12 * kMiB);
    EXPECT_LT(faults_to_write(12 * kMiB), 32);
}

}  // namespace
