// Reading shader sources, without GL: exact bytes with no terminator, and the
// one line for a file that cannot be read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/shader.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

TEST(ReadWholeFile, GivesTheExactBytes) {
    TempDir dir;
    // The explicit length keeps the embedded NUL and the bytes after it in the string, so the
    // check fails if reading stops at a terminator.
    const std::string source("#version 120\nvoid main() {}\0tail", 31);
    for (const std::string& bytes : {source, std::string()}) {
        // The vector starts holding 'x', so the equality below shows the read replaces its
        // contents. The empty pass shows an empty file gives an empty vector with nothing
        // appended.
        std::vector<char> out = {'x'};
        begin_stdout_capture();
        EXPECT_TRUE(read_whole_file(dir.write("s.frag", bytes), out));
        EXPECT_EQ(end_stdout_capture(), "");
        EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
    }
}

TEST(ReadWholeFile, FilesThatCannotBeReadGiveOneLine) {
    TempDir dir;
    // Both a missing file and a directory must fail the same way.
    for (const std::string& path : {dir.at("missing.vert"), dir.path()}) {
        std::vector<char> out;
        begin_stdout_capture();
        EXPECT_FALSE(read_whole_file(path, out));
        EXPECT_EQ(end_stdout_capture(), "Could not load file " + path + "\n");
        EXPECT_TRUE(out.empty());
    }
}

TEST(ShaderPath, StartsAtTheWorkingDirectory) {
    // This expects the default path, so it holds only if nothing in this process has called
    // set_shader_path before it.
    EXPECT_EQ(get_shader_path(), ".");
    set_shader_path("./Data/Shaders");
    EXPECT_EQ(get_shader_path(), "./Data/Shaders");
}

}  // namespace
