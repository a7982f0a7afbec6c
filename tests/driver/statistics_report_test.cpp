// The statistics block of --verbose: names aligned, values as recorded.

#include <gtest/gtest.h>

#include "algebra/statistics.h"
#include "driver/statistics_report.h"

namespace {

TEST(StatisticsReport, AlignsNamesAndShowsEachKindOfValue) {
    groebner::Statistics statistics;
    statistics.seconds("reading time", 0.0125);
    statistics.count("pairs formed", 7);
    statistics.count("pairs formed", 5);
    statistics.text("peak memory", "1.50 MiB");
    statistics.seconds("reading time", 2);
    EXPECT_EQ(groebner::formatStatistics(statistics),
              "groebner: statistics\n"
              "  reading time  2.000 s\n"
              "  pairs formed  12\n"
              "  peak memory   1.50 MiB\n");
    EXPECT_EQ(groebner::formatStatistics(groebner::Statistics()), "groebner: statistics\n");
}

}  // namespace
