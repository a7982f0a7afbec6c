// The default thread count: the processors of the affinity mask, capped by a
// cgroup CPU quota read from fake cgroup trees in a scratch directory, and the
// count a child process finds under a mask it has narrowed itself.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../driver/program_runner.h"  // keepProcessors
#include "modular/available_processors.h"
#include "modular/parallel.h"

namespace {

namespace fs = std::filesystem;
using groebner::modular::availableProcessors;
using groebner::modular::cgroupProcessorQuota;

// One fake cgroup tree and the answer expected from it. The texts stand in for the kernel's files,
// so no case depends on the limits of the machine running the test.
struct QuotaCase {
    const char* name;
    // Lines of the form id:controllers:path, as in /proc/self/cgroup; the v2 hierarchy is the one
    // written 0::path.
    std::string selfCgroup;
    std::vector<std::pair<std::string, std::string>> files;  // under the root, content
    // Empty when no limit is to be found, which covers absent and malformed files as well as an
    // explicit "max" or -1.
    std::optional<unsigned> quota;
};

TEST(AvailableProcessors, CgroupQuotas) {
    // A limit is quota over period, rounded up to whole processors: 150000/100000 = 1.5 gives 2,
    // 5000/100000 = 0.05 gives 1, and 250000/100000 = 2.5 gives 3.
    const std::vector<QuotaCase> cases = {
        {"v2 limit in the process's group", "0::/box\n",
         {{"box/cpu.max", "200000 100000\n"}}, 2},
        {"v2 fraction rounds up", "0::/box\n", {{"box/cpu.max", "150000 100000\n"}}, 2},
        {"v2 below one processor is one", "0::/box\n", {{"box/cpu.max", "5000 100000\n"}}, 1},
        {"v2 no limit", "0::/box\n", {{"box/cpu.max", "max 100000\n"}}, std::nullopt},
        {"v2 a parent's smaller limit counts", "0::/outer/inner\n",
         {{"outer/cpu.max", "300000 100000\n"}, {"outer/inner/cpu.max", "max 100000\n"}}, 3},
        {"v2 the smallest on the way up", "0::/outer/inner\n",
         {{"outer/cpu.max", "800000 100000\n"}, {"outer/inner/cpu.max", "400000 100000\n"}}, 4},
        {"v2 in a namespace the mount is the group", "0::/elsewhere/box\n",
         {{"cpu.max", "100000 100000\n"}}, 1},
        {"v2 beside v1 controllers", "1:cpu,cpuacct:/\n0::/box\n",
         {{"unified/box/cpu.max", "600000 100000\n"}}, 6},
        {"v1 quota over period", "4:memory:/x\n3:cpu,cpuacct:/box\n",
         {{"cpu,cpuacct/box/cpu.cfs_quota_us", "250000\n"},
          {"cpu,cpuacct/box/cpu.cfs_period_us", "100000\n"}},
         3},
        {"v1 no limit", "2:cpu:/\n",
         {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
        {"v1 the cpu controller alone counts", "2:cpuset:/box\n",
         {{"cpuset/box/cpu.cfs_quota_us", "100000\n"},
          {"cpuset/box/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
        {"no cgroup file", "", {}, std::nullopt},
        {"malformed files", "0::/box\n", {{"box/cpu.max", "lots\n"}}, std::nullopt},
    };
    for (const QuotaCase& test : cases) {
        SCOPED_TRACE(test.name);
        // mkdtemp overwrites the six X's in place, so the template has to be a writable string
        // that outlives the call.
        std::string pattern = (fs::temp_directory_path() / "groebner-cgroup-XXXXXX").string();
        const fs::path root = mkdtemp(pattern.data());
        for (const auto& [file, content] : test.files) {
            // An ofstream creates no directories, so nested groups such as outer/inner need theirs
            // made first.
            fs::create_directories((root / file).parent_path());
            // The temporary stream closes at the end of the statement, so the content is on file
            // before the quota is read.
            std::ofstream(root / file) << content;
        }
        EXPECT_EQ(cgroupProcessorQuota(test.selfCgroup, root.string()), test.quota);
        fs::remove_all(root);
    }
}

// What availableProcessors() and threadCount(0) say in a child whose mask is
// cut down to the first `wanted` processors of ours; -1 when it cannot be set.
int processorsUnderMask(int wanted) {
    // The mask is narrowed in a child so that this process keeps its own for the later checks.
    const pid_t child = fork();
    if (child == 0) {
        if (!groebner::driver_test::keepProcessors(wanted))
            _exit(255);
        const unsigned count = availableProcessors();
        // _exit skips the exit handlers and stream buffers inherited from the test process. An
        // exit status holds only 8 bits, so 254 reports two differing counts or one too large to
        // pass back.
        _exit(count == groebner::modular::threadCount(0) && count < 255 ? static_cast<int>(count)
                                                                       : 254);
    }
    int status = 0;
    // A failed fork is tested first, since waitpid(-1) would wait for any child. The exit status
    // means something only after a normal exit, so WIFEXITED precedes it.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

TEST(AvailableProcessors, TheDefaultFitsTheAffinityMask) {
    EXPECT_EQ(processorsUnderMask(1), 1);
    const auto ours = groebner::modular::affinityProcessors();
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(ours.has_value());
    EXPECT_GE(*ours, 1u);
    // Not an equality: a cgroup quota may lower the default below the mask's count.
    EXPECT_LE(availableProcessors(), *ours);
    if (*ours < 2)
        GTEST_SKIP() << "one processor only: no mask of two to try";
    const int two = processorsUnderMask(2);
    EXPECT_TRUE(two == 1 || two == 2) << two;  // 1 only under a quota of one processor
}

}  // namespace
