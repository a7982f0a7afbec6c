#pragma once
// The statistics of a run as --verbose prints them on standard error: one
// entry per line, names aligned, in a fixed order whatever the route that
// recorded them, so that the same line stands in the same place in every run.

#include <string>
#include <string_view>
#include <vector>

#include "algebra/statistics.h"

namespace groebner {

// Every name a run may record, in the order they are printed (the manual page
// explains them in this order).
const std::vector<std::string_view>& statisticsOrder();

// "groebner: statistics\n" then "  NAME  VALUE" lines; seconds as "0.012 s".
// Names not in statisticsOrder() follow the others, as recorded. Entries
// named "HEADING: NAME", the figures of one of several computations of a
// run, come last, under "  HEADING:", a block for each heading.
std::string formatStatistics(const Statistics& statistics);

}  // namespace groebner
