#pragma once
// The statistics of a run as --verbose prints them on standard error: one
// entry per line, names aligned, in the order they were recorded.

#include <string>

#include "algebra/statistics.h"

namespace groebner {

// "groebner: statistics\n" then "  NAME  VALUE" lines; seconds as "0.012 s".
std::string formatStatistics(const Statistics& statistics);

}  // namespace groebner
