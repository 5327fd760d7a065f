// The package list of scripts/install-deps: every X tool the whole-program test
// runs, and the OCR that reads words back, comes from a listed package, so
// that the tests run on a fresh machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

}  // namespace

TEST(InstallDeps, ListsThePackagesOfTheWholeProgramTestsTools) {
    std::ifstream script(std::string(SALT_SOURCE_DIR) + "/scripts/install-deps");
    std::stringstream text;
    text << script.rdbuf();
    const std::string listed = text.str();
    ASSERT_FALSE(listed.empty());
    for (const char* tool :
         {"/usr/bin/xwininfo", "/usr/bin/xdotool", "/usr/bin/xvfb-run", "/usr/bin/tesseract"}) {
        const std::string package =
            output_of(std::string("dpkg -S ") + tool + " 2>/dev/null | head -1 | cut -d: -f1");
        ASSERT_FALSE(package.empty()) << tool << " comes from no installed package";
        EXPECT_TRUE(std::regex_search(listed, std::regex("(^|\\s)" + package + "(\\s|$)")))
            << package << " (for " << tool << ") is not in scripts/install-deps";
    }
}
