// The statistics block of --verbose: names aligned, values as recorded, lines
// in the fixed order whatever the order of recording, and every line
// explained in the manual page.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "algebra/statistics.h"
#include "driver/statistics_report.h"

namespace {

TEST(StatisticsReport, AlignsNamesAndShowsEachKindOfValue) {
    groebner::Statistics statistics;
    statistics.seconds("reading time", 0.0125);
    statistics.count("pairs formed", 7);
    statistics.count("pairs formed", 5);
    statistics.text("a name of no list", "last");
    statistics.text("peak memory", "1.50 MiB");
    statistics.seconds("reading time", 2);
    statistics.set("basis size", 3);
    EXPECT_EQ(groebner::formatStatistics(statistics),
              "groebner: statistics\n"
              "  basis size         3\n"
              "  pairs formed       12\n"
              "  reading time       2.000 s\n"
              "  peak memory        1.50 MiB\n"
              "  a name of no list  last\n");
    EXPECT_EQ(groebner::formatStatistics(groebner::Statistics()), "groebner: statistics\n");
}

TEST(StatisticsReport, TheManualPageExplainsEveryLine) {
    std::ifstream in(std::string(GROEBNER_TEST_DATA) + "/../../man/groebner.1");
    std::ostringstream read;
    read << in.rdbuf();
    std::string page = read.str();
    ASSERT_FALSE(page.empty());
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;)
        page.replace(at, 2, "-");  // roff's minus sign
    for (const std::string_view name : groebner::statisticsOrder())
        EXPECT_NE(page.find(".B \"" + std::string(name) + "\""), std::string::npos) << name;
}

}  // namespace
