// The statistics block of --verbose: names aligned, values as recorded, lines
// in the fixed order whatever the order of recording.

#include <gtest/gtest.h>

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

}  // namespace
