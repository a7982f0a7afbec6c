#include "driver/statistics_report.h"

#include <algorithm>
#include <cstdio>

namespace groebner {

namespace {

struct ValueText {
    std::string operator()(std::int64_t count) const { return std::to_string(count); }
    std::string operator()(double seconds) const {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f s", seconds);
        return text;
    }
    std::string operator()(const std::string& words) const { return words; }
};

}  // namespace

std::string formatStatistics(const Statistics& statistics) {
    std::size_t width = 0;
    for (const auto& [name, value] : statistics.entries())
        width = std::max(width, name.size());
    std::string text = "groebner: statistics\n";
    for (const auto& [name, value] : statistics.entries())
        text += "  " + name + std::string(width - name.size() + 2, ' ') +
                std::visit(ValueText(), value) + '\n';
    return text;
}

}  // namespace groebner
