#pragma once
// How many processors this process may keep busy at once: those its CPU
// affinity mask allows, capped by the CPU quota of its control group (a
// container's or a service's limit), where there is one. The default number of
// threads of the modular engine.

#include <optional>
#include <string>

namespace groebner::modular {

// min(processors in the affinity mask, the cgroup quota rounded up); at least 1.
unsigned availableProcessors();

// The processors the affinity mask allows; nullopt when it cannot be read.
std::optional<unsigned> affinityProcessors();

// The CPU quota, rounded up to whole processors, of the control group that
// `selfCgroup` (the text of /proc/self/cgroup) names, and of each group above
// it up to the mount, under the file-system root `cgroupRoot`
// (/sys/fs/cgroup): cgroup v2's cpu.max ("QUOTA PERIOD", or "max") in the
// unified hierarchy, mounted at the root or at `unified/` beside the v1
// controllers; v1's cpu.cfs_quota_us over cpu.cfs_period_us (-1: none) in the
// cpu controller's hierarchy. The smallest quota found, at least 1; nullopt
// when there is none.
std::optional<unsigned> cgroupProcessorQuota(const std::string& selfCgroup,
                                             const std::string& cgroupRoot);

}  // namespace groebner::modular
