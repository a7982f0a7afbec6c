#pragma once
// Trace: the record of one F4 run over a first prime, from which replayTrace
// redoes the computation for another prime with only the rows that mattered:
// the reducer rows of each matrix, the rows that gave new basis elements (the
// ones that reduced to zero are left out), and the final interreduction.
// A finished trace is only read, so several threads may replay it at once.

#include <cstdint>
#include <variant>
#include <vector>

#include "f4/monomial_table.h"

namespace groebner::f4 {

// A row of a Macaulay matrix: multiplier times basis element.
struct TracedRow {
    std::uint32_t element;
    std::uint32_t multiplier;  // monomial index
};

struct TracedMatrix {
    std::vector<std::uint32_t> columns;  // monomial indices, greatest first
    std::vector<TracedRow> reducers;     // one per pivot column
    std::vector<TracedRow> productive;   // reduced in this order, each gives an element
    std::vector<std::uint32_t> newLeads; // the leading monomial each of them gave
    // The lower rows that reduced to zero, in reduction order; vanishedAt[k]
    // counts the productive rows reduced before vanished[k].
    std::vector<TracedRow> vanished;
    std::vector<std::uint32_t> vanishedAt;
    // The columns of every row as recorded, reducers then productive rows,
    // one after the other; a row has as many as its element has terms in
    // TraceData::supports. A replay whose element has that same support
    // reads its columns here instead of finding every product again.
    std::vector<std::uint32_t> rowColumns;
};

template <class ExponentType>
struct TraceData {
    using Exponent = ExponentType;
    MonomialTable<ExponentType> table;
    // For each input polynomial, the basis element it became, or noMonomial
    // when it was zero; then the leading monomial of each input element.
    std::vector<std::uint32_t> inputElements;
    std::vector<std::uint32_t> inputLeads;
    std::vector<TracedMatrix> matrices;
    TracedMatrix interreduction;          // reducers only; columns as above
    std::vector<std::uint32_t> result;    // the reduced basis: elements in output order
    // The monomials of every element as recorded, in the order elements were
    // made: the inputs, then the rows that gave new elements.
    std::vector<std::vector<std::uint32_t>> supports;
};

class Trace {
public:
    bool empty() const { return std::holds_alternative<std::monostate>(data); }

    // One alternative per exponent width of the recorded run.
    std::variant<std::monostate, TraceData<std::uint8_t>, TraceData<std::uint16_t>,
                 TraceData<std::uint32_t>>
        data;
};

}  // namespace groebner::f4
