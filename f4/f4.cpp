#include "f4/f4.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <utility>
#include <vector>

#include "algebra/cancellation.h"
#include "algebra/parallel_for.h"
#include "f4/critical_pairs.h"
#include "f4/monomial_table.h"
#include "f4/prime_field.h"
#include "f4/row_reducer.h"

namespace groebner::f4 {
namespace {

// A basis element: monomial indices greatest first, coefficients monic.
struct Element {
    std::vector<std::uint32_t> monomials;
    std::vector<std::uint32_t> coefficients;
};

// A replay that cannot follow its trace for this prime.
struct ReplayFailed {};

// The monomials of a wave of symbolic preprocessing from which its look-ups
// go to the threads (or fewer, when the hooks lower the linear algebra's
// threshold below it).
constexpr std::size_t symbolicWaveForThreads = 1024;

// How far ahead of the product being looked up a row's loop fetches the
// table's data: the first slot 2 * productsAhead products ahead, the
// exponents that slot names productsAhead ahead, so that the cache misses of
// successive products overlap.
constexpr std::size_t productsAhead = 4;

// The threads of the linear algebra, and the matrix size they start from.
struct Parallelism {
    unsigned threads = 1;
    std::size_t from = 0;
};

// How a run reaches monomials: the recording run inserts what it meets, a
// replay finds it in the trace's table and fails when it is not there.
template <class Exponent>
struct Inserting {
    MonomialTable<Exponent>& table;
    std::uint32_t fromExponents(const std::uint32_t* exps) { return table.fromExponents(exps); }
    std::uint32_t product(std::uint32_t a, std::uint32_t b) { return table.multiply(a, b); }
};

template <class Exponent>
struct Finding {
    const MonomialTable<Exponent>& table;
    static std::uint32_t found(std::uint32_t m) {
        if (m == noMonomial)
            throw ReplayFailed{};
        return m;
    }
    std::uint32_t fromExponents(const std::uint32_t* exps) {
        return found(table.findExponents(exps));
    }
    std::uint32_t product(std::uint32_t a, std::uint32_t b) {
        return found(table.findProduct(a, b));
    }
};

void checkSystem(const ModularSystem& system) {
    if (system.prime < 2 || system.prime > 0x7fffffffu)
        throw std::invalid_argument("the modulus must be a prime below 2^31");
    for (const ModularPolynomial& p : system.polynomials)
        if (p.exponents.size() != p.coefficients.size() * system.variables)
            throw std::invalid_argument("a polynomial's exponents do not match its terms");
}

// The input polynomial over Z/p as an element: terms sorted greatest first,
// like terms merged, zero terms dropped, made monic (empty when zero).
template <class Exponent, class Access>
Element convertInput(const ModularPolynomial& p, unsigned variables,
                     const MonomialTable<Exponent>& table, const PrimeField& field,
                     Access access) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> terms;
    for (std::size_t k = 0; k < p.termCount(); ++k) {
        const std::uint32_t c = field.reduce(p.coefficients[k]);
        if (c != 0)
            terms.emplace_back(access.fromExponents(p.exponents.data() + k * variables), c);
    }
    std::sort(terms.begin(), terms.end(), [&](const auto& a, const auto& b) {
        return table.compare(a.first, b.first) > 0;
    });
    Element element;
    for (const auto& [m, c] : terms) {
        if (!element.monomials.empty() && element.monomials.back() == m) {
            std::uint32_t& sum = element.coefficients.back();
            sum = field.reduce(std::uint64_t{sum} + c);
            if (sum == 0) {
                element.monomials.pop_back();
                element.coefficients.pop_back();
            }
            continue;
        }
        element.monomials.push_back(m);
        element.coefficients.push_back(c);
    }
    if (!element.coefficients.empty() && element.coefficients[0] != 1) {
        const std::uint32_t inverse = field.invert(element.coefficients[0]);
        for (std::uint32_t& c : element.coefficients)
            c = field.multiply(c, inverse);
    }
    return element;
}

// The largest total degree of a term of p.
std::uint64_t largestDegree(const ModularPolynomial& p, unsigned variables) {
    std::uint64_t largest = 0;
    for (std::size_t k = 0; k < p.termCount(); ++k) {
        std::uint64_t degree = 0;
        for (unsigned v = 0; v < variables; ++v)
            degree += p.exponents[k * variables + v];
        largest = std::max(largest, degree);
    }
    return largest;
}

RowView viewOf(const std::vector<std::uint32_t>& columns, const Element& element) {
    return {columns.data(), element.coefficients.data(),
            static_cast<std::uint32_t>(columns.size())};
}

// The threads a matrix of rows times columnCount entries gets.
unsigned threadsFor(const Parallelism& parallelism, std::size_t rows, std::uint32_t columnCount) {
    if (parallelism.threads <= 1 || rows * columnCount < parallelism.from)
        return 1;
    return parallelism.threads;
}

// One RowReducer per worker of parallelFor, made when the worker first needs it.
class WorkerReducers {
public:
    WorkerReducers(const PrimeField& field, std::uint32_t columnCount, unsigned threads)
        : field_(field), columnCount_(columnCount), reducers_(threads) {}
    RowReducer& operator[](unsigned worker) {
        if (!reducers_[worker])
            reducers_[worker] = std::make_unique<RowReducer>(field_, columnCount_);
        return *reducers_[worker];
    }

private:
    const PrimeField& field_;
    std::uint32_t columnCount_;
    std::vector<std::unique_ptr<RowReducer>> reducers_;
};

// Reduces the lower rows to the echelon form of the span of the reducers
// and the lower rows; entry k of the result is lower row k's remainder by the
// reducers and the rows before it, monic (empty when it vanished), with its
// tail reduced by every pivot. The rows go in chunks, in order:
//  1. the rows of a chunk by every pivot known before it (the reducers and
//     the rows of the chunks before that did not vanish), a batch of rows at
//     a time, the batches spread over the threads (they only read pivots);
//  2. each remainder of the chunk, in row order, by the rows of the chunk
//     before it; one that does not vanish becomes a pivot.
// Then the tails of these new pivots by all pivots. Which rows vanish depends
// on the row order alone: row k vanishes when it lies in the span of the
// reducers and the rows before it, whatever the chunks. The final rows do not
// depend on how they are computed: the row of the span with leading column
// c, made monic, whose other terms all stand at columns without a pivot, is
// unique (the difference of two would be a non-zero row of the span without
// a term at a pivot column). So the result is the same for every thread
// count. One thread takes one batch per chunk: each row then meets every
// pivot found before it already in the batched step.
std::vector<Row> reduceLowerRows(const PrimeField& field, std::uint32_t columnCount,
                                 const std::vector<RowView>& reducers,
                                 const std::vector<RowView>& lower,
                                 const Parallelism& parallelism) {
    std::vector<RowView> pivotOf(columnCount);
    for (const RowView& row : reducers)
        pivotOf[row.columns[0]] = row;
    const unsigned threads = threadsFor(parallelism, lower.size(), columnCount);
    WorkerReducers workers(field, columnCount, threads);
    // Several threads: chunks of a few batches per thread at least, and
    // about eight chunks per thread, so that the serial step 2 stays small
    // against step 1 while few chunks start the threads.
    constexpr std::size_t batch = RowReducer::batch;
    std::size_t chunk = batch;
    if (threads > 1)
        chunk = std::max<std::size_t>(batch * threads * 4, lower.size() / (8 * threads));
    chunk = (chunk + batch - 1) / batch * batch;
    std::vector<Row> remainders(lower.size());
    std::vector<Row> results(lower.size());
    std::vector<std::size_t> found;
    RowReducer& reducer = workers[0];
    for (std::size_t first = 0; first < lower.size(); first += chunk) {
        const std::size_t end = std::min(lower.size(), first + chunk);
        const std::size_t batches = (end - first + batch - 1) / batch;
        parallelFor(batches, threads, [&](std::size_t index, unsigned worker) {
            const std::size_t start = first + index * batch;
            const unsigned count = static_cast<unsigned>(std::min(batch, end - start));
            workers[worker].reduceTogether(&lower[start], count, pivotOf, &remainders[start]);
            return true;
        });
        for (std::size_t k = first; k < end; ++k) {
            reducer.reduce(remainders[k].view(), pivotOf, false, results[k]);
            remainders[k] = {};
            if (!results[k].columns.empty()) {
                pivotOf[results[k].columns[0]] = results[k].view();
                found.push_back(k);
            }
        }
    }
    remainders = {};
    if (threads > 1) {
        // Against the pivots as step 2 left them, each into a row of its own.
        std::vector<Row> reduced(found.size());
        parallelFor(found.size(), threads, [&](std::size_t index, unsigned worker) {
            workers[worker].reduce(results[found[index]].view(), pivotOf, true, reduced[index]);
            return true;
        });
        for (std::size_t index = 0; index < found.size(); ++index)
            std::swap(results[found[index]], reduced[index]);
        return results;
    }
    // One thread: the smallest leading term first, so that each row meets
    // the rows it is reduced by already reduced.
    std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
        return results[a].columns[0] > results[b].columns[0];
    });
    Row reduced;
    for (std::size_t k : found) {
        checkCancelled();
        reducer.reduce(results[k].view(), pivotOf, true, reduced);
        std::swap(results[k], reduced);
        pivotOf[results[k].columns[0]] = results[k].view();
    }
    return results;
}

// The tails of the first count pivot rows reduced by all pivot rows, spread
// over the threads (each only reads the pivots).
std::vector<Row> reduceTails(const PrimeField& field, std::uint32_t columnCount,
                             const std::vector<RowView>& pivots, std::size_t count,
                             const Parallelism& parallelism) {
    std::vector<RowView> pivotOf(columnCount);
    for (const RowView& row : pivots)
        pivotOf[row.columns[0]] = row;
    const unsigned threads = threadsFor(parallelism, count, columnCount);
    WorkerReducers workers(field, columnCount, threads);
    std::vector<Row> results(count);
    parallelFor(count, threads, [&](std::size_t k, unsigned worker) {
        workers[worker].reduce(pivots[k], pivotOf, true, results[k]);
        return true;
    });
    return results;
}

template <class Exponent>
Element elementOf(const Row& row, const std::vector<std::uint32_t>& columns) {
    Element element;
    element.monomials.reserve(row.columns.size());
    for (std::uint32_t c : row.columns)
        element.monomials.push_back(columns[c]);
    element.coefficients = row.coefficients;
    return element;
}

template <class Exponent>
ModularPolynomial polynomialOf(const Element& element, const MonomialTable<Exponent>& table) {
    ModularPolynomial p;
    const unsigned n = table.variables();
    p.exponents.resize(element.monomials.size() * n);
    for (std::size_t k = 0; k < element.monomials.size(); ++k)
        table.toExponents(element.monomials[k], p.exponents.data() + k * n);
    p.coefficients = element.coefficients;
    return p;
}

// One recording F4 run at one exponent width.
template <class Exponent>
class Run {
public:
    // `complete`: the input is known to be a Gröbner basis already, so no
    // pair is formed and the run only interreduces it.
    Run(const ModularSystem& system, const RunHooks& hooks, bool complete = false)
        : system_(system),
          hooks_(hooks),
          complete_(complete),
          parallelism_{hooks.threads, hooks.parallelFrom},
          field_(system.prime),
          trace_{MonomialTable<Exponent>(system.variables, system.order), {}, {}, {}, {}, {}, {}},
          table_(trace_.table),
          pairs_(table_) {}

    std::vector<ModularPolynomial> compute() {
        const std::vector<std::uint32_t> zeros(system_.variables, 0);
        one_ = table_.fromExponents(zeros.data());
        addInput();
        std::size_t pairsDone = 0;
        while (!pairs_.empty()) {
            const auto start = Clock::now();
            const std::vector<CriticalPair> selected = pairs_.selectLowestDegree();
            pairsDone += selected.size();
            phases_.pairs += since(start);
            reduceSelected(selected, selected.front().sugar);
            report(pairsDone, selected.front().sugar);
        }
        const auto start = Clock::now();
        std::vector<ModularPolynomial> result = interreduce();
        phases_.interreduction += since(start);
        if (hooks_.statistics != nullptr) {
            hooks_.statistics->seconds("f4 pairs seconds", phases_.pairs);
            hooks_.statistics->seconds("f4 symbolic preprocessing seconds", phases_.symbolic);
            hooks_.statistics->seconds("f4 linear algebra seconds", phases_.linearAlgebra);
            hooks_.statistics->seconds("f4 interreduction seconds", phases_.interreduction);
        }
        if (recording()) {
            trace_.supports.reserve(basis_.size());
            for (Element& element : basis_)
                trace_.supports.push_back(std::move(element.monomials));
            hooks_.record->data = std::move(trace_);
        }
        return result;
    }

private:
    bool recording() const { return hooks_.record != nullptr; }

    void addInput() {
        std::vector<std::pair<Element, std::size_t>> inputs;
        trace_.inputElements.assign(system_.polynomials.size(), noMonomial);
        for (std::size_t k = 0; k < system_.polynomials.size(); ++k) {
            Element element = convertInput(system_.polynomials[k], system_.variables, table_,
                                           field_, Inserting<Exponent>{table_});
            if (!element.monomials.empty())
                inputs.emplace_back(std::move(element), k);
        }
        std::stable_sort(inputs.begin(), inputs.end(), [&](const auto& a, const auto& b) {
            return table_.compare(a.first.monomials[0], b.first.monomials[0]) < 0;
        });
        for (auto& [element, k] : inputs) {
            trace_.inputElements[k] = static_cast<std::uint32_t>(basis_.size());
            trace_.inputLeads.push_back(element.monomials[0]);
            addElement(std::move(element), sugarOf(k));
        }
    }

    // The sugar of an input: its total degree. Under the graded orders an
    // element's sugar is its leading monomial's degree (see addElement), so
    // that the selection goes by the degree of the lcm.
    std::uint32_t sugarOf(std::size_t input) const {
        return static_cast<std::uint32_t>(
            largestDegree(system_.polynomials[input], system_.variables));
    }

    void addElement(Element element, std::uint32_t sugar) {
        leads_.push_back(element.monomials[0]);
        // Under an order that is not graded (lex, most block orders) the
        // tails outgrow the leading terms, and selecting by the lcm's degree
        // alone drowns the run in high-degree reducers: the sugar keeps track
        // of the degrees the tails reach.
        sugars_.push_back(!system_.order.isGraded() ? sugar
                                                    : table_.degree(element.monomials[0]));
        basis_.push_back(std::move(element));
        redundant_.push_back(0);
        if (complete_)
            return;
        const auto start = Clock::now();
        pairs_.update(static_cast<std::uint32_t>(basis_.size() - 1), leads_, sugars_, redundant_);
        phases_.pairs += since(start);
    }

    // The rows of one matrix while symbolic preprocessing gathers them.
    struct Gathered {
        std::vector<TracedRow> reducers, lower;
        std::vector<std::vector<std::uint32_t>> reducerRows, lowerRows;  // monomials, then columns
        std::vector<std::uint32_t> monomials;  // every monomial met, first met first
    };

    void startMatrix(Gathered& g) {
        ++stamp_;
        g = Gathered{};
    }

    // Adds the row multiplier times element. `monomials`, when given, holds
    // the products that a look-up found already and noMonomial for the
    // others, which are formed now.
    void addRow(Gathered& g, TracedRow row, bool reducer,
                std::vector<std::uint32_t> monomials = {}) {
        const Element& element = basis_[row.element];
        if (monomials.empty())
            monomials.assign(element.monomials.size(), noMonomial);
        const std::size_t size = monomials.size();
        const auto ahead = [&](std::size_t k) {
            if (k + 2 * productsAhead < size)
                table_.prefetchSlot(row.multiplier, element.monomials[k + 2 * productsAhead]);
            if (k + productsAhead < size && monomials[k + productsAhead] == noMonomial) {
                const std::uint32_t m =
                    table_.prefetchCandidate(row.multiplier, element.monomials[k + productsAhead]);
                if (m < seen_.size())
                    __builtin_prefetch(&seen_[m]);
            }
        };
        for (std::size_t k = 0; k < std::min(size, 2 * productsAhead); ++k)
            table_.prefetchSlot(row.multiplier, element.monomials[k]);
        for (std::size_t k = 0; k < size; ++k) {
            ahead(k);
            if (monomials[k] == noMonomial)
                monomials[k] = table_.multiply(row.multiplier, element.monomials[k]);
        }
        seen_.resize(table_.size(), 0);
        covered_.resize(table_.size(), 0);
        for (std::uint32_t m : monomials) {
            if (seen_[m] != stamp_) {
                seen_[m] = stamp_;
                g.monomials.push_back(m);
            }
        }
        if (reducer) {
            covered_[monomials[0]] = stamp_;
            g.reducers.push_back(row);
            g.reducerRows.push_back(std::move(monomials));
        } else {
            g.lower.push_back(row);
            g.lowerRows.push_back(std::move(monomials));
        }
    }

    // A row to add: element times target / its leading monomial.
    struct Wanted {
        std::uint32_t element;
        std::uint32_t target;
        bool reducer;
    };

    // The threads for `count` look-ups of symbolic preprocessing.
    unsigned symbolicThreads(std::size_t count) const {
        return parallelism_.threads > 1 &&
                       count >= std::min(symbolicWaveForThreads, parallelism_.from)
                   ? parallelism_.threads
                   : 1;
    }

    // Adds the rows in order. On several threads each row's multiplier and
    // products are first looked up in parallel (reading the table only);
    // then each row is completed in order on one thread, forming what was
    // missing. Every insertion into the table so happens in the order of one
    // thread's run: a product missing at the look-up is formed (or found, if
    // an earlier row formed it) just where one thread would have formed it.
    // The table, the rows and the matrix are the same for every thread count.
    void addRows(Gathered& g, const std::vector<Wanted>& wanted) {
        const unsigned threads = symbolicThreads(wanted.size());
        std::vector<std::uint32_t> multipliers(wanted.size(), noMonomial);
        std::vector<std::vector<std::uint32_t>> monomials(wanted.size());
        if (threads > 1) {
            constexpr std::size_t block = 64;
            parallelFor((wanted.size() + block - 1) / block, threads,
                        [&](std::size_t index, unsigned) {
                            const std::size_t end = std::min(wanted.size(), (index + 1) * block);
                            for (std::size_t k = index * block; k < end; ++k) {
                                const Wanted& w = wanted[k];
                                multipliers[k] = table_.findQuotient(w.target, leads_[w.element]);
                                lookUpRow(multipliers[k], w.element, monomials[k]);
                            }
                            return true;
                        });
        }
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            const Wanted& w = wanted[k];
            const std::uint32_t multiplier = multipliers[k] != noMonomial
                                                 ? multipliers[k]
                                                 : table_.divide(w.target, leads_[w.element]);
            addRow(g, {w.element, multiplier}, w.reducer, std::move(monomials[k]));
        }
    }

    // The products of multiplier times element e that the table holds, and
    // noMonomial for the others (all of them when the multiplier is
    // missing). Reads the table only.
    void lookUpRow(std::uint32_t multiplier, std::uint32_t e,
                   std::vector<std::uint32_t>& monomials) const {
        const Element& element = basis_[e];
        monomials.assign(element.monomials.size(), noMonomial);
        if (multiplier == noMonomial)
            return;
        const std::size_t size = monomials.size();
        for (std::size_t k = 0; k < std::min(size, 2 * productsAhead); ++k)
            table_.prefetchSlot(multiplier, element.monomials[k]);
        for (std::size_t k = 0; k < size; ++k) {
            if (k + 2 * productsAhead < size)
                table_.prefetchSlot(multiplier, element.monomials[k + 2 * productsAhead]);
            if (k + productsAhead < size)
                table_.prefetchCandidate(multiplier, element.monomials[k + productsAhead]);
            monomials[k] = table_.findProduct(multiplier, element.monomials[k]);
        }
    }

    // Symbolic preprocessing: a reducer row for every monomial of the matrix
    // that a leading monomial of `reducers` divides, the first of them in
    // that list. Their leading monomials' divisibility masks stand side by
    // side, so that the scan, which rejects most candidates by the mask
    // alone, reads one short array. The monomials go in waves: those met so
    // far, whose rows bring the next wave; the monomials of a wave find their
    // reducers on the threads, and addRows adds the rows in their order. A
    // row of a wave covers only its own monomial, so the rows are those of a
    // search monomial by monomial.
    void addReducers(Gathered& g, const std::vector<std::uint32_t>& reducers) {
        std::vector<std::uint32_t> masks(reducers.size());
        for (std::size_t r = 0; r < reducers.size(); ++r)
            masks[r] = table_.mask(leads_[reducers[r]]);
        std::vector<std::uint32_t> reducerOf;
        std::vector<Wanted> wanted;
        for (std::size_t first = 0; first < g.monomials.size();) {
            const std::size_t end = g.monomials.size();
            reducerOf.assign(end - first, noMonomial);
            constexpr std::size_t block = 64;
            parallelFor((end - first + block - 1) / block, symbolicThreads(end - first),
                        [&](std::size_t index, unsigned) {
                            const std::size_t start = first + index * block;
                            for (std::size_t k = start; k < std::min(end, start + block); ++k)
                                reducerOf[k - first] = reducerFor(g.monomials[k], reducers, masks);
                            return true;
                        });
            wanted.clear();
            for (std::size_t k = first; k < end; ++k) {
                const std::uint32_t m = g.monomials[k];
                covered_[m] = stamp_;
                if (reducerOf[k - first] != noMonomial)
                    wanted.push_back({reducerOf[k - first], m, true});
            }
            addRows(g, wanted);
            first = end;
        }
    }

    // The first of `reducers` whose leading monomial divides m, or
    // noMonomial when none does or m has its row already.
    std::uint32_t reducerFor(std::uint32_t m, const std::vector<std::uint32_t>& reducers,
                             const std::vector<std::uint32_t>& masks) const {
        if (covered_[m] == stamp_)
            return noMonomial;
        const std::uint32_t outside = ~table_.mask(m);
        for (std::size_t r = 0; r < masks.size(); ++r)
            if ((masks[r] & outside) == 0 && table_.divides(leads_[reducers[r]], m))
                return reducers[r];
        return noMonomial;
    }

    // Sorts monomials greatest first: by their order keys when these fit in
    // a word (read once per monomial rather than twice per comparison), else
    // by the table's comparison.
    void sortDescending(std::vector<std::uint32_t>& monomials) const {
        std::uint64_t degree = 0;
        for (std::uint32_t m : monomials)
            degree = std::max<std::uint64_t>(degree, table_.degree(m));
        const unsigned bits = table_.keyBits(degree);
        if (bits == 0) {
            std::sort(monomials.begin(), monomials.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return table_.compare(a, b) > 0; });
            return;
        }
        struct Keyed {
            std::uint64_t key;
            std::uint32_t monomial;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(monomials.size());
        for (std::uint32_t m : monomials)
            keyed.push_back({table_.orderKey(m, bits), m});
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
        for (std::size_t k = 0; k < keyed.size(); ++k)
            monomials[k] = keyed[k].monomial;
    }

    // Sorts the matrix's monomials greatest first and turns every row's
    // monomials into column numbers; returns the column count.
    std::uint32_t numberColumns(Gathered& g, TracedMatrix& traced) {
        sortDescending(g.monomials);
        columnOf_.resize(table_.size());
        for (std::uint32_t c = 0; c < g.monomials.size(); ++c)
            columnOf_[g.monomials[c]] = c;
        for (auto* rows : {&g.reducerRows, &g.lowerRows})
            for (auto& row : *rows)
                for (std::uint32_t& m : row)
                    m = columnOf_[m];
        traced.columns = g.monomials;
        traced.reducers = g.reducers;
        if (recording())
            for (const auto& row : g.reducerRows)
                traced.rowColumns.insert(traced.rowColumns.end(), row.begin(), row.end());
        return static_cast<std::uint32_t>(g.monomials.size());
    }

    std::vector<std::uint32_t> activeElements() const {
        std::vector<std::uint32_t> active;
        for (std::uint32_t e = 0; e < basis_.size(); ++e)
            if (!redundant_[e])
                active.push_back(e);
        return active;
    }

    void reduceSelected(const std::vector<CriticalPair>& selected, std::uint32_t sugar) {
        const auto start = Clock::now();
        Gathered g;
        startMatrix(g);
        // Per lcm: the first element's multiple is the pivot of that column,
        // the others' multiples are reduced by it.
        std::vector<std::uint32_t> members;
        std::vector<Wanted> wanted;
        for (std::size_t a = 0; a < selected.size();) {
            const std::uint32_t lcm = selected[a].lcm;
            members.clear();
            for (; a < selected.size() && selected[a].lcm == lcm; ++a)
                for (std::uint32_t e : {selected[a].first, selected[a].second})
                    if (std::find(members.begin(), members.end(), e) == members.end())
                        members.push_back(e);
            for (std::size_t k = 0; k < members.size(); ++k)
                wanted.push_back({members[k], lcm, k == 0});
        }
        addRows(g, wanted);
        addReducers(g, activeElements());

        TracedMatrix traced;
        const std::uint32_t columnCount = numberColumns(g, traced);
        std::vector<std::size_t> order(g.lower.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const auto& x = g.lowerRows[a];
            const auto& y = g.lowerRows[b];
            return x[0] != y[0] ? x[0] < y[0] : x.size() < y.size();
        });
        std::vector<RowView> reducers, lower;
        for (std::size_t k = 0; k < g.reducers.size(); ++k)
            reducers.push_back(viewOf(g.reducerRows[k], basis_[g.reducers[k].element]));
        for (std::size_t k : order)
            lower.push_back(viewOf(g.lowerRows[k], basis_[g.lower[k].element]));

        const auto reduction = Clock::now();
        phases_.symbolic += std::chrono::duration<double>(reduction - start).count();
        const std::vector<Row> results =
            reduceLowerRows(field_, columnCount, reducers, lower, parallelism_);
        phases_.linearAlgebra += since(reduction);
        std::vector<Element> added;
        for (std::size_t k = 0; k < results.size(); ++k) {
            if (results[k].columns.empty()) {
                if (recording()) {
                    traced.vanished.push_back(g.lower[order[k]]);
                    traced.vanishedAt.push_back(static_cast<std::uint32_t>(traced.productive.size()));
                }
                continue;
            }
            added.push_back(elementOf<Exponent>(results[k], traced.columns));
            traced.productive.push_back(g.lower[order[k]]);
            traced.newLeads.push_back(added.back().monomials[0]);
            if (recording())
                traced.rowColumns.insert(traced.rowColumns.end(), g.lowerRows[order[k]].begin(),
                                         g.lowerRows[order[k]].end());
        }
        count("f4 matrices", 1);
        count("f4 matrix columns", columnCount);
        count("f4 matrix rows", static_cast<std::int64_t>(reducers.size() + lower.size()));
        count("f4 zero rows", static_cast<std::int64_t>(lower.size() - added.size()));
        trace_.matrices.push_back(std::move(traced));
        for (Element& element : added)
            addElement(std::move(element), sugar);
    }

    // The active elements whose leading monomial no other one divides, one
    // per leading monomial, ascending.
    std::vector<std::uint32_t> minimalElements() const {
        const std::vector<std::uint32_t> active = activeElements();
        std::vector<std::uint32_t> minimal;
        for (std::uint32_t e : active) {
            bool divisible = false;
            for (std::uint32_t other : active) {
                if (other != e && table_.divides(leads_[other], leads_[e]) &&
                    (leads_[other] != leads_[e] || other < e)) {
                    divisible = true;
                    break;
                }
            }
            if (!divisible)
                minimal.push_back(e);
        }
        std::sort(minimal.begin(), minimal.end(), [&](std::uint32_t a, std::uint32_t b) {
            return table_.compare(leads_[a], leads_[b]) < 0;
        });
        return minimal;
    }

    std::vector<ModularPolynomial> interreduce() {
        const std::vector<std::uint32_t> minimal = minimalElements();
        Gathered g;
        startMatrix(g);
        for (std::uint32_t e : minimal)
            addRow(g, {e, one_}, true);
        addReducers(g, minimal);
        TracedMatrix& traced = trace_.interreduction;
        const std::uint32_t columnCount = numberColumns(g, traced);
        std::vector<RowView> pivots;
        for (std::size_t k = 0; k < g.reducers.size(); ++k)
            pivots.push_back(viewOf(g.reducerRows[k], basis_[g.reducers[k].element]));
        const std::vector<Row> rows =
            reduceTails(field_, columnCount, pivots, minimal.size(), parallelism_);
        trace_.result = minimal;
        std::vector<ModularPolynomial> result;
        for (const Row& row : rows)
            result.push_back(polynomialOf(elementOf<Exponent>(row, traced.columns), table_));
        return result;
    }

    void report(std::size_t pairsDone, std::uint32_t degree) {
        if (hooks_.progress == nullptr)
            return;
        WorkState state;
        state.basisSize = basis_.size();
        state.pairsDone = pairsDone;
        state.pairsPending = pairs_.size();
        state.degree = degree;
        state.phase = "f4";
        hooks_.progress->milestone(state);
    }

    void count(const char* name, std::int64_t increment) {
        if (hooks_.statistics != nullptr)
            hooks_.statistics->count(name, increment);
    }

    using Clock = std::chrono::steady_clock;
    static double since(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Seconds spent in each phase, for the statistics.
    struct Phases {
        double pairs = 0, symbolic = 0, linearAlgebra = 0, interreduction = 0;
    };

    const ModularSystem& system_;
    const RunHooks& hooks_;
    bool complete_;
    Parallelism parallelism_;
    Phases phases_;
    PrimeField field_;
    TraceData<Exponent> trace_;
    MonomialTable<Exponent>& table_;
    CriticalPairs<Exponent> pairs_;
    std::uint32_t one_ = 0;
    std::vector<Element> basis_;
    std::vector<std::uint32_t> leads_;
    std::vector<std::uint32_t> sugars_;
    std::vector<char> redundant_;
    // Per monomial: the matrix that last met it, the matrix that last gave it
    // a pivot, and its column in the current matrix.
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> seen_, covered_, columnOf_;
};

// One replay of a recorded run for another prime.
template <class Exponent>
class Replay {
public:
    // everyRow: the rows that vanished when the trace was recorded are
    // reduced too, and must vanish again.
    Replay(const TraceData<Exponent>& trace, const ModularSystem& system,
           Parallelism parallelism, bool everyRow)
        : everyRow_(everyRow),
          trace_(trace),
          table_(trace.table),
          field_(system.prime),
          system_(system),
          parallelism_(parallelism),
          columnOf_(table_.size(), noMonomial) {}

    std::vector<ModularPolynomial> compute() {
        if (system_.variables != table_.variables() || system_.order != table_.order() ||
            system_.polynomials.size() != trace_.inputElements.size())
            throw ReplayFailed{};
        basis_.resize(trace_.inputLeads.size());
        for (std::size_t k = 0; k < system_.polynomials.size(); ++k) {
            Element element = convertInput(system_.polynomials[k], system_.variables, table_,
                                           field_, Finding<Exponent>{table_});
            const std::uint32_t slot = trace_.inputElements[k];
            if (slot == noMonomial) {
                if (!element.monomials.empty())
                    throw ReplayFailed{};
                continue;
            }
            if (element.monomials.empty() || element.monomials[0] != trace_.inputLeads[slot])
                throw ReplayFailed{};
            basis_[slot] = std::move(element);
        }
        asRecorded_.resize(basis_.size());
        for (std::size_t e = 0; e < basis_.size(); ++e)
            asRecorded_[e] = basis_[e].monomials == trace_.supports[e];
        for (const TracedMatrix& matrix : trace_.matrices) {
            checkCancelled();
            replayMatrix(matrix);
        }
        return interreduce();
    }

private:
    // The columns of multiplier times element in this matrix.
    std::vector<std::uint32_t> columnsOf(TracedRow row) {
        const Element& element = basis_[row.element];
        std::vector<std::uint32_t> columns(element.monomials.size());
        Finding<Exponent> access{table_};
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::uint32_t c = columnOf_[access.product(row.multiplier, element.monomials[k])];
            if (c == noMonomial)
                throw ReplayFailed{};
            columns[k] = c;
        }
        return columns;
    }

    // Gives the matrix's monomials their columns, or takes them back.
    void setColumns(const TracedMatrix& matrix, bool set) {
        for (std::uint32_t c = 0; c < matrix.columns.size(); ++c)
            columnOf_[matrix.columns[c]] = set ? c : noMonomial;
    }

    // The rows of the matrix, reducers then productive ones. A row whose
    // element has the support it had when the trace was recorded (nearly
    // always: a coefficient vanishes at one prime and not at the other only
    // when the prime divides it) reads its columns from the trace; the others
    // find theirs, into `columns`.
    // With everyRow_ the rows that vanished follow, their columns found.
    struct Views {
        std::vector<RowView> reducers, productive, vanished;
        std::vector<std::vector<std::uint32_t>> columns;
    };

    Views viewsOf(const TracedMatrix& matrix) {
        Views views;
        const auto found = [&](const TracedRow& row) { return !asRecorded_[row.element]; };
        const bool vanished = everyRow_ && !matrix.vanished.empty();
        const bool finding = vanished ||
                             std::any_of(matrix.reducers.begin(), matrix.reducers.end(), found) ||
                             std::any_of(matrix.productive.begin(), matrix.productive.end(), found);
        if (finding) {
            setColumns(matrix, true);
            views.columns.reserve(matrix.reducers.size() + matrix.productive.size() +
                                  (vanished ? matrix.vanished.size() : 0));
        }
        if (vanished) {
            for (TracedRow row : matrix.vanished) {
                views.columns.push_back(columnsOf(row));
                views.vanished.push_back(viewOf(views.columns.back(), basis_[row.element]));
            }
        }
        const std::uint32_t* recorded = matrix.rowColumns.data();
        for (auto [rows, out] : {std::pair{&matrix.reducers, &views.reducers},
                                 std::pair{&matrix.productive, &views.productive}}) {
            out->reserve(rows->size());
            for (TracedRow row : *rows) {
                const Element& element = basis_[row.element];
                if (asRecorded_[row.element]) {
                    out->push_back({recorded, element.coefficients.data(),
                                    static_cast<std::uint32_t>(element.coefficients.size())});
                } else {
                    views.columns.push_back(columnsOf(row));
                    out->push_back(viewOf(views.columns.back(), element));
                }
                recorded += trace_.supports[row.element].size();
            }
        }
        if (finding)
            setColumns(matrix, false);
        return views;
    }

    void replayMatrix(const TracedMatrix& matrix) {
        const Views views = viewsOf(matrix);
        // The lower rows in the order they were reduced: which rows vanish
        // depends on that order.
        std::vector<RowView> lower;
        std::vector<char> vanishes;
        if (views.vanished.empty()) {
            lower = views.productive;
            vanishes.assign(lower.size(), 0);
        } else {
            std::size_t next = 0;
            for (std::size_t k = 0; k <= views.productive.size(); ++k) {
                for (; next < views.vanished.size() && matrix.vanishedAt[next] == k; ++next) {
                    lower.push_back(views.vanished[next]);
                    vanishes.push_back(1);
                }
                if (k < views.productive.size()) {
                    lower.push_back(views.productive[k]);
                    vanishes.push_back(0);
                }
            }
        }
        const std::uint32_t columnCount = static_cast<std::uint32_t>(matrix.columns.size());
        const std::vector<Row> results =
            reduceLowerRows(field_, columnCount, views.reducers, lower, parallelism_);
        std::size_t productive = 0;
        for (std::size_t k = 0; k < results.size(); ++k) {
            if (vanishes[k]) {
                if (!results[k].columns.empty())
                    throw ReplayFailed{};
                continue;
            }
            if (results[k].columns.empty() ||
                matrix.columns[results[k].columns[0]] != matrix.newLeads[productive++])
                throw ReplayFailed{};
            basis_.push_back(elementOf<Exponent>(results[k], matrix.columns));
            asRecorded_.push_back(basis_.back().monomials == trace_.supports[basis_.size() - 1]);
        }
    }

    std::vector<ModularPolynomial> interreduce() {
        const TracedMatrix& matrix = trace_.interreduction;
        const Views views = viewsOf(matrix);
        const std::vector<RowView>& pivots = views.reducers;
        const std::vector<Row> rows =
            reduceTails(field_, static_cast<std::uint32_t>(matrix.columns.size()), pivots,
                        trace_.result.size(), parallelism_);
        std::vector<ModularPolynomial> result;
        for (const Row& row : rows)
            result.push_back(polynomialOf(elementOf<Exponent>(row, matrix.columns), table_));
        return result;
    }

    bool everyRow_;
    const TraceData<Exponent>& trace_;
    const MonomialTable<Exponent>& table_;
    PrimeField field_;
    const ModularSystem& system_;
    Parallelism parallelism_;
    std::vector<Element> basis_;
    // Per element: whether its monomials are those the trace recorded.
    std::vector<char> asRecorded_;
    std::vector<std::uint32_t> columnOf_;
};

std::uint64_t largestInputDegree(const ModularSystem& system) {
    std::uint64_t largest = 0;
    for (const ModularPolynomial& p : system.polynomials)
        largest = std::max(largest, largestDegree(p, system.variables));
    return largest;
}

// The exponent width starts from the input's degrees with room to grow; a run
// that outgrows it starts again at the next width.
std::vector<ModularPolynomial> runAtWidth(const ModularSystem& system, const RunHooks& hooks,
                                          bool complete) {
    checkSystem(system);
    const std::uint64_t degree = largestInputDegree(system);
    if (degree < 32) {
        try {
            return Run<std::uint8_t>(system, hooks, complete).compute();
        } catch (const WidthExceeded&) {
        }
    }
    if (degree < 8192) {
        try {
            return Run<std::uint16_t>(system, hooks, complete).compute();
        } catch (const WidthExceeded&) {
        }
    }
    try {
        return Run<std::uint32_t>(system, hooks, complete).compute();
    } catch (const WidthExceeded&) {
        throw std::overflow_error("a monomial's total degree exceeds 2^32 - 1");
    }
}

}  // namespace

std::vector<ModularPolynomial> groebnerBasis(const ModularSystem& system, const RunHooks& hooks) {
    return runAtWidth(system, hooks, false);
}

std::vector<ModularPolynomial> reduceGroebnerBasis(const ModularSystem& basis,
                                                   const RunHooks& hooks) {
    return runAtWidth(basis, hooks, true);
}

namespace {

std::optional<std::vector<ModularPolynomial>> replay(const Trace& trace,
                                                     const ModularSystem& system,
                                                     const RunHooks& hooks, bool everyRow) {
    checkSystem(system);
    try {
        return std::visit(
            [&](const auto& data) -> std::optional<std::vector<ModularPolynomial>> {
                using Data = std::decay_t<decltype(data)>;
                if constexpr (std::is_same_v<Data, std::monostate>)
                    return std::nullopt;
                else
                    return Replay<typename Data::Exponent>(
                               data, system, {hooks.threads, hooks.parallelFrom}, everyRow)
                        .compute();
            },
            trace.data);
    } catch (const ReplayFailed&) {
        return std::nullopt;
    } catch (const WidthExceeded&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<ModularPolynomial>> replayTrace(const Trace& trace,
                                                          const ModularSystem& system,
                                                          const RunHooks& hooks) {
    return replay(trace, system, hooks, false);
}

std::optional<std::vector<ModularPolynomial>> replayEveryRow(const Trace& trace,
                                                             const ModularSystem& system,
                                                             const RunHooks& hooks) {
    return replay(trace, system, hooks, true);
}

}  // namespace groebner::f4
