/*
 * Turns the recorded statistics into one aligned text block. Entries are first split into the
 * run's own and those under a heading, then each set is sorted by a fixed table of names, and a
 * single column width is measured over all of them before any line is written. The table ranks
 * names by exact text, so a name recorded with another spelling is still printed, but after the
 * known ones.
 */
#include "driver/statistics_report.h"

#include <algorithm>
#include <cstdio>

namespace groebner {

namespace {

// std::visit picks the overload by the type the value holds, so the type alone decides the format:
// an integer 12 prints as "12", a double 12 as "12.000 s". A double that is not a time would still
// get the unit.
struct ValueText {
    std::string operator()(std::int64_t count) const { return std::to_string(count); }
    std::string operator()(double seconds) const {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f s", seconds);
        return text;
    }
    std::string operator()(const std::string& words) const { return words; }
};

// Where a name stands: its index in statisticsOrder(), or after all of them.
std::size_t placeOf(const std::string& name) {
    // An unknown name gets order.size(), the same place as every other unknown name. The stable
    // sort relies on that tie to leave them in recorded order.
    const auto& order = statisticsOrder();
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

}  // namespace

const std::vector<std::string_view>& statisticsOrder() {
    // Built on the first call and kept for the rest of the program. The views point at string
    // literals, so they never dangle.
    static const std::vector<std::string_view> order = {
        // The result and the run as a whole.
        "basis size",
        "terms in the basis",
        "largest coefficient in bits",
        "threads",
        "threads not started",
        "rerun on one thread",
        "total time",
        // The route.
        "elimination order",
        "route",
        "route over Z/P",
        "inputs dropped as scaled copies",
        "exact route",
        "modular engine",
        "dimension of the quotient (D)",
        // The primes of the modular engine.
        "seed of the primes",
        "primes used",
        "primes discarded as unlucky",
        "primes skipped (divide a leading coefficient)",
        "primes by trace replay",
        "primes by full F4 run",
        "primes by replay of every row",
        "traces recorded afresh",
        "primes in the change of order",
        "primes discarded in the change of order",
        "changed basis lifted as",
        "check primes",
        "candidates refused by the check prime",
        "changed bases refused by the check prime",
        // The proof.
        "proof",
        "S-pairs in the proof",
        "S-pairs reduced in the proof",
        "candidates refused",
        "last refusal",
        "last refusal of a changed basis",
        "seconds in the proof",
        "seconds proving the changed basis",
        "seconds turning the parametrization into the basis",
        "seconds for the grevlex basis",
        "seconds changing order (lifting and proof)",
        "seconds in the modular engine",
        // The ranks of groebner-mpi.
        "ranks",
        "primes computed on other ranks",
        "proof tasks run on other ranks",
        "bytes shipped",
        "seconds rank 0 waited for the others",
        // F4 over Z/P.
        "f4 matrices",
        "f4 matrix rows",
        "f4 matrix columns",
        "f4 zero rows",
        "f4 pairs seconds",
        "f4 symbolic preprocessing seconds",
        "f4 linear algebra seconds",
        "f4 interreduction seconds",
        // The reference engine and the sugar completion.
        "reference completion",
        "sugar completion",
        "pairs formed",
        "pairs skipped by the product criterion",
        "pairs skipped by the chain criterion",
        "pairs dropped by the Gebauer-Moeller update",
        "pairs reduced to zero",
        "elements added to the basis",
        "elements made redundant",
        "basis size before interreduction",
        "basis size after interreduction",
        "basis size after t = 1",
        "completion time",
        "interreduction time",
        // The questions and the solutions.
        "primes",
        "hilbert series time",
        "solutions from",
        "solutions written",
        "root precision in bits",
        "univariate representation",
        "primes in the univariate representation",
        "primes discarded in the univariate representation",
        "last refusal of a univariate representation",
        "seconds lifting the univariate representation",
        "seconds proving the univariate representation",
        "seconds isolating and refining the roots",
        // Reading, writing, memory.
        "reading time",
        "writing time",
        "peak memory",
    };
    return order;
}

std::string formatStatistics(const Statistics& statistics) {
    // The figures of one of several computations are named "HEADING: NAME";
    // they follow the run's own, a block under each heading, in the order the
    // headings came.
    using Entry = std::pair<std::string, Statistics::Value>;
    std::vector<Entry> own;
    // A vector searched linearly, not a map, because a map would sort the headings and lose the
    // order in which they first appeared.
    std::vector<std::pair<std::string, std::vector<Entry>>> groups;
    for (const auto& [name, value] : statistics.entries()) {
        // Only the first ": " splits, so "A: b: c" becomes the entry "b: c" under heading "A". For
        // the same reason a name in statisticsOrder() must not contain ": ", or it would be taken
        // for a heading and never match its place.
        const std::size_t colon = name.find(": ");
        if (colon == std::string::npos) {
            own.emplace_back(name, value);
            continue;
        }
        const std::string heading = name.substr(0, colon);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == heading; });
        // The insertion may move the vector's storage, so group is reset to the iterator that
        // insert returns.
        if (group == groups.end())
            group = groups.insert(groups.end(), {heading, {}});
        group->second.emplace_back(name.substr(colon + 2), value);
    }
    const auto inOrder = [](std::vector<Entry>& entries) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return placeOf(a.first) < placeOf(b.first);
        });
    };
    // The width covers the run's own entries and all groups together, so that the values share one
    // column throughout. It must be final before the first line is built.
    std::size_t width = 0;
    inOrder(own);
    for (const auto& [name, value] : own)
        width = std::max(width, name.size());
    for (auto& [heading, entries] : groups) {
        inOrder(entries);
        // Grouped names stand two columns further in, so they count as two characters longer.
        for (const auto& [name, value] : entries)
            width = std::max(width, name.size() + 2);
    }
    std::string text = "groebner: statistics\n";
    const auto line = [&](const std::string& indent, const Entry& entry) {
        // The indent beyond two is taken off the padding. With width 10, a 10-letter own name gets
        // 10 + 2 - 10 - 0 = 2 blanks and a 6-letter grouped name gets 10 + 2 - 6 - 2 = 4, and both
        // values start after 14 characters. The arithmetic is unsigned; it cannot wrap because
        // width is at least each name's length, plus two in a group.
        text += indent + entry.first +
                std::string(width + 2 - entry.first.size() - (indent.size() - 2), ' ') +
                std::visit(ValueText(), entry.second) + '\n';
    };
    for (const Entry& entry : own)
        line("  ", entry);
    for (const auto& [heading, entries] : groups) {
        text += "  " + heading + ":\n";
        for (const Entry& entry : entries)
            line("    ", entry);
    }
    return text;
}

}  // namespace groebner
