// The one GoogleTest main every test program links (from salt_test_common),
// so no test program compiles or links a main of its own. Depends on gmock.
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    // Initialises gmock's flags and GoogleTest's together.
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
