/*
 * Reads the process's memory figures from Linux and turns byte counts into short text. Both
 * readers give 0 on failure, so a caller needs no error path.
 */
#include "driver/memory_use.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace groebner {

std::uint64_t residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    // The second field of statm counts pages, hence the product: 300 pages of 4096 bytes are
    // 1228800 bytes.
    return read && page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

std::uint64_t peakResidentBytes() {
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

std::string formatBytes(std::uint64_t bytes) {
    static constexpr const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    double amount = static_cast<double>(bytes) / 1024;
    unsigned unit = 0;
    // Stops at TiB, so larger amounts keep growing in that unit; 1610612736 bytes pass 1572864 KiB
    // and 1536 MiB and end as "1.50 GiB".
    while (amount >= 1024 && unit + 1 < std::size(units)) {
        amount /= 1024;
        ++unit;
    }
    char text[32];
    const int decimals = amount < 10 ? 2 : amount < 100 ? 1 : 0;
    std::snprintf(text, sizeof text, "%.*f %s", unit == 0 ? 0 : decimals, amount, units[unit]);
    return text;
}

}  // namespace groebner
