#pragma once
// The memory the process uses, as the status line and the statistics show it.

#include <cstdint>
#include <string>

namespace groebner {

// The resident set now, from /proc/self/statm; 0 where that cannot be read.
std::uint64_t residentBytes();

// The largest resident set so far (getrusage).
std::uint64_t peakResidentBytes();

// "512 KiB", "12.3 MiB", "1.50 GiB": three significant figures or so.
std::string formatBytes(std::uint64_t bytes);

}  // namespace groebner
