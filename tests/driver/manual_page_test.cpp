// The manual page against the program: it explains every line that -v can
// print, and the files its examples name ship with the source.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/statistics_report.h"

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = fs::path(GROEBNER_TEST_DATA) / ".." / "..";

// The page's source with roff's minus signs as plain hyphens.
std::string manualPage() {
    std::ifstream in(sourceRoot / "man" / "groebner.1");
    std::ostringstream read;
    read << in.rdbuf();
    std::string page = read.str();
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;)
        page.replace(at, 2, "-");
    return page;
}

TEST(ManualPage, ExplainsEveryStatisticsLine) {
    const std::string page = manualPage();
    ASSERT_FALSE(page.empty());
    for (const std::string_view name : groebner::statisticsOrder())
        EXPECT_NE(page.find(".B \"" + std::string(name) + "\""), std::string::npos) << name;
}

TEST(ManualPage, TheExamplesNameFilesThatShip) {
    const std::string page = manualPage();
    const std::string pathCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-/";
    int named = 0;
    for (const std::string folder : {"examples/", "bench/inputs/"})
        for (std::size_t at = 0; (at = page.find(folder, at)) != std::string::npos; ++named) {
            const std::size_t end = page.find_first_not_of(pathCharacters, at);
            std::string path = page.substr(at, end - at);
            while (path.ends_with('.'))  // the end of a sentence
                path.pop_back();
            EXPECT_TRUE(fs::is_regular_file(sourceRoot / path)) << path;
            at = end;
        }
    EXPECT_GE(named, 3);
}

}  // namespace
