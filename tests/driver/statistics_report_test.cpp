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

// The figures of several computations of one run stay apart, each block
// under its heading, in the order of the headings, and in the fixed order
// within.
TEST(StatisticsReport, GroupsTheFiguresOfEachComputation) {
    groebner::Statistics statistics;
    statistics.set("grevlex basis: primes used", 10);
    statistics.set("threads", 2);
    statistics.text("lex basis: exact route", "already a Groebner basis");
    statistics.text("grevlex basis: route", "direct");
    statistics.set("solutions written", 4);
    EXPECT_EQ(groebner::formatStatistics(statistics),
              "groebner: statistics\n"
              "  threads            2\n"
              "  solutions written  4\n"
              "  grevlex basis:\n"
              "    route            direct\n"
              "    primes used      10\n"
              "  lex basis:\n"
              "    exact route      already a Groebner basis\n");
}

}  // namespace
