#pragma once
// Statistics: the figures of one run that --verbose prints at its end, as
// named entries in the order they were first recorded. Engines and the driver
// add to the same record; counts add up, texts and times are replaced.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace groebner {

class Statistics {
public:
    using Value = std::variant<std::int64_t, double, std::string>;  // count, seconds, text

    void count(const std::string& name, std::int64_t increment = 1) {
        Value& value = entry(name, std::int64_t{0});
        if (auto* number = std::get_if<std::int64_t>(&value))
            *number += increment;
    }
    void set(const std::string& name, std::int64_t number) { entry(name, number) = number; }
    void seconds(const std::string& name, double time) { entry(name, time) = time; }
    void text(const std::string& name, std::string words) { entry(name, words) = std::move(words); }

    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }

    // The figures of one of a run's several computations, as "HEADING: NAME"
    // entries, so that those of different computations neither add up nor
    // read as one's. The figures of the run's threads stay as they are: the
    // threads (the largest count), those not started, a rerun on one thread.
    void addUnderHeading(const std::string& heading, const Statistics& figures) {
        for (const auto& [name, value] : figures.entries()) {
            if (name == "threads" || name == "threads not started" ||
                name == "rerun on one thread") {
                Value& kept = entry(name, value);
                const auto* before = std::get_if<std::int64_t>(&kept);
                const auto* now = std::get_if<std::int64_t>(&value);
                kept = name == "threads" && before != nullptr && now != nullptr
                           ? Value(std::max(*before, *now))
                           : value;
                continue;
            }
            entry(heading + ": " + name, value) = value;
        }
    }

private:
    Value& entry(const std::string& name, Value initial) {
        for (auto& [key, value] : entries_)
            if (key == name)
                return value;
        entries_.emplace_back(name, std::move(initial));
        return entries_.back().second;
    }

    std::vector<std::pair<std::string, Value>> entries_;
};

// The seconds from `start` until now, for the time entries.
inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace groebner
