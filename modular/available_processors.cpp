#include "modular/available_processors.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace groebner::modular {

namespace {

namespace fs = std::filesystem;

// The first line of a file; "" when it cannot be read.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// ceil(quota / period), at least 1, for a quota and period in microseconds.
std::optional<unsigned> processorsOf(std::int64_t quota, std::int64_t period) {
    if (quota <= 0 || period <= 0)
        return std::nullopt;
    const std::int64_t whole = (quota + period - 1) / period;
    return static_cast<unsigned>(std::clamp<std::int64_t>(whole, 1, 1 << 20));
}

// cgroup v2: "max 100000" (no limit) or "200000 100000".
std::optional<unsigned> quotaOfCpuMax(const fs::path& group) {
    std::istringstream text(firstLine(group / "cpu.max"));
    std::string quota;
    std::int64_t period = 0;
    if (!(text >> quota >> period) || quota == "max")
        return std::nullopt;
    try {
        return processorsOf(std::stoll(quota), period);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// cgroup v1: cpu.cfs_quota_us (-1: no limit) over cpu.cfs_period_us.
std::optional<unsigned> quotaOfCfs(const fs::path& group) {
    std::int64_t quota = 0;
    std::int64_t period = 0;
    if (!(std::istringstream(firstLine(group / "cpu.cfs_quota_us")) >> quota) ||
        !(std::istringstream(firstLine(group / "cpu.cfs_period_us")) >> period))
        return std::nullopt;
    return processorsOf(quota, period);
}

// The smallest quota on the way from mount/path up to the mount itself. Where
// the process's path is not under the mount (a container that sees its own
// group as the mount's root), the directories that do not exist are passed.
template <class Quota>
std::optional<unsigned> smallestQuotaUp(const fs::path& mount, const std::string& path,
                                        Quota quotaOf) {
    std::error_code error;
    if (!fs::is_directory(mount, error))
        return std::nullopt;
    std::optional<unsigned> smallest;
    fs::path relative = fs::path(path).relative_path();
    for (;;) {
        if (const auto quota = quotaOf(mount / relative); quota && (!smallest || *quota < *smallest))
            smallest = quota;
        if (relative.empty())
            return smallest;
        relative = relative.parent_path();
    }
}

std::optional<unsigned> smaller(std::optional<unsigned> a, std::optional<unsigned> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

}  // namespace

std::optional<unsigned> affinityProcessors() {
    // A mask large enough for the machine's processors, grown while too small.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* mask = CPU_ALLOC(size);
        if (mask == nullptr)
            return std::nullopt;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        const bool read = sched_getaffinity(0, bytes, mask) == 0;
        const int count = read ? CPU_COUNT_S(bytes, mask) : 0;
        CPU_FREE(mask);
        if (read)
            return count > 0 ? std::optional<unsigned>(static_cast<unsigned>(count))
                             : std::nullopt;
        if (errno != EINVAL)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<unsigned> cgroupProcessorQuota(const std::string& selfCgroup,
                                             const std::string& cgroupRoot) {
    const fs::path root(cgroupRoot);
    std::optional<unsigned> quota;
    std::istringstream lines(selfCgroup);
    // Lines "ID:CONTROLLERS:PATH"; cgroup v2's is "0::PATH".
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            quota = smaller(quota, smallestQuotaUp(root, path, quotaOfCpuMax));
            quota = smaller(quota, smallestQuotaUp(root / "unified", path, quotaOfCpuMax));
            continue;
        }
        std::istringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');)
            if (name == "cpu") {
                for (const char* mount : {"cpu", "cpu,cpuacct", "cpuacct,cpu"})
                    quota = smaller(quota, smallestQuotaUp(root / mount, path, quotaOfCfs));
                break;
            }
    }
    return quota;
}

unsigned availableProcessors() {
    std::ifstream in("/proc/self/cgroup");
    std::ostringstream selfCgroup;
    selfCgroup << in.rdbuf();
    const std::optional<unsigned> mask = affinityProcessors();
    const unsigned processors = mask ? *mask : std::thread::hardware_concurrency();
    const std::optional<unsigned> quota = cgroupProcessorQuota(selfCgroup.str(), "/sys/fs/cgroup");
    return std::max(1u, quota ? std::min(processors, *quota) : processors);
}

}  // namespace groebner::modular
