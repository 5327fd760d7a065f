#include "core/fatal.h"

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

// The fatal exit ends the process with the given status and keeps what was
// printed, even while another thread is running.
TEST(FatalExitDeathTest, FlushesAndExitsWithTheStatusDespiteARunningThread) {
    EXPECT_EXIT(
        {
            std::thread worker([] {
                while (true) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            std::cerr << "last words";
            fatal_exit(3);
        },
        ::testing::ExitedWithCode(3), "last words");
}
