/*
 * Divides integer polynomials by a fixed basis using term-by-term cancellation in a hash table and
 * a heap, and tests whether a basis is already interreduced. A division enters through
 * reducesToZero or remainder, and reduce picks one exponent width for the polynomial and the
 * basis, repacking the basis when that width changes. topReduce then pops terms from largest to
 * smallest and cancels each against the first divisor that fits. When the width cannot hold an
 * exponent, its partial work is dropped and FLINT's division starts again from the untouched
 * input. The table, packed basis, divisor list, remainder and scale are shared by successive
 * calls, so one object serves one division at a time.
 */
#include "modular/exact_reducer.h"

#include <flint/mpoly.h>

#include <algorithm>
#include <optional>

#include "algebra/cancellation.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"

namespace groebner::modular {

namespace {

// Packed monomials are a word or two: a loop, not a call to memmove.
inline void copyMonomial(ulong* to, const ulong* from, slong words) {
    for (slong w = 0; w < words; ++w)
        to[w] = from[w];
}

}  // namespace

// The first exponent vector of each element is read as its leading monomial, so elements must be
// nonempty and stored leading term first. Two elements with equal leading monomials make the
// result false, since each divides the other.
bool isReduced(const std::vector<IntegerPolynomial>& basis, unsigned variables,
               unsigned threads) {
    // Necessary for d | m: deg d ≤ deg m, and the bits of d's
    // divisibilityMask among m's; only the leading monomials passing both are
    // tried.
    const auto maskOf = [&](const std::uint32_t* monomial) {
        return divisibilityMask(monomial, variables);
    };
    std::vector<std::uint64_t> leadingMasks, leadingDegrees;
    for (const auto& element : basis) {
        leadingMasks.push_back(maskOf(element.exponents.data()));
        leadingDegrees.push_back(totalDegree(element.exponents.data(), variables));
    }
    return parallelFor(basis.size(), threads, [&](std::size_t e, unsigned) {
        const IntegerPolynomial& element = basis[e];
        for (std::size_t term = 0; term < element.termCount(); ++term) {
            const std::uint32_t* monomial = element.exponents.data() + term * variables;
            const std::uint64_t mask = maskOf(monomial);
            const std::uint64_t degree = totalDegree(monomial, variables);
            // The index test skips just one comparison, a leading monomial against itself. An
            // element's tail terms are still tested against its own leading monomial.
            for (std::size_t d = 0; d < basis.size(); ++d)
                if ((d != e || term != 0) && leadingDegrees[d] <= degree &&
                    (leadingMasks[d] & ~mask) == 0 &&
                    divides(basis[d].exponents.data(), monomial, variables))
                    return false;
        }
        return true;
    });
}

// The ring, basis and degrees are held by reference, and packed_ later points into the basis, so
// all three must outlive the reducer unchanged. degrees[i] must belong to basis[i].
ExactReducer::ExactReducer(const FlintRing& ring, const std::vector<FlintPolynomial>& basis,
                           const std::vector<std::uint64_t>& degrees)
    : ring_(ring), basis_(basis), degrees_(degrees), remainder_(ring) {
    quotients_.reserve(basis.size());
    for (std::size_t i = 0; i < basis.size(); ++i)
        quotients_.emplace_back(ring);
    // Pointers are taken once the vector has its final size, because growth could move the
    // quotients.
    for (auto& quotient : quotients_)
        quotientPointers_.push_back(quotient.get());
    fmpz_init(scale_);
}

ExactReducer::~ExactReducer() { fmpz_clear(scale_); }

// The vector holds raw fmpz values and would not release big integers itself. Spare slots hold 0
// or an old value, both valid to clear.
ExactReducer::TermTable::~TermTable() {
    for (fmpz& c : coefficients)
        fmpz_clear(&c);
}

// Exponents, coefficients and pending flags keep stale contents here. That is harmless because a
// slot is written and pushed on the heap right after find creates it.
void ExactReducer::TermTable::start(slong monomialWords) {
    words = monomialWords;
    slots = 0;
    heap.clear();
    if (buckets.empty())
        buckets.assign(1024, 0);
    // Buckets of earlier reductions hold an older epoch: empty without a sweep.
    if (++epoch == 0) {
        // Epoch 0 marks a zeroed bucket and so is never a current epoch. After the 32-bit counter
        // wraps, old entries could match a reused epoch, hence the one full sweep and the restart
        // at 1.
        std::fill(buckets.begin(), buckets.end(), 0);
        epoch = 1;
    }
}

std::size_t ExactReducer::TermTable::hash(const ulong* monomial) const {
    std::uint64_t h = 0x9e3779b97f4a7c15u;
    for (slong w = 0; w < words; ++w) {
        h ^= monomial[w];
        h *= 0xff51afd7ed558ccdu;
        // Multiplication carries only upwards, so the low bits that select a bucket would ignore
        // the fields high in the word without this fold.
        h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
}

// The monomial must not point into exponents, which may be reallocated before it is copied. For
// the same reason, pointers that callers hold into exponents or coefficients are good only until
// the next call.
std::uint32_t ExactReducer::TermTable::find(const ulong* monomial, bool& created) {
    // At most half the buckets are in use, so probing always meets an empty one. With 1024
    // buckets, 512 slots fit and the next call doubles the table.
    if (2 * (slots + 1) > buckets.size())
        grow();
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t b = hash(monomial) & mask;; b = (b + 1) & mask) {
        const std::uint64_t entry = buckets[b];
        // Nothing is removed during an epoch, so the first bucket of another epoch proves the
        // monomial absent.
        if (entry >> 32 != epoch) {
            const auto slot = static_cast<std::uint32_t>(slots++);
            buckets[b] = (std::uint64_t{epoch} << 32) | slot;
            if (exponents.size() < slots * static_cast<std::size_t>(words))
                exponents.resize(2 * slots * static_cast<std::size_t>(words));
            if (coefficients.size() < slots) {
                // A zero fmpz is a valid small integer and needs no fmpz_init.
                coefficients.resize(2 * slots, fmpz{0});
                pending.resize(2 * slots);
            }
            copyMonomial(exponents.data() + std::size_t{slot} * words, monomial, words);
            created = true;
            return slot;
        }
        const auto slot = static_cast<std::uint32_t>(entry);
        const ulong* stored = exponents.data() + std::size_t{slot} * words;
        slong w = 0;
        while (w < words && stored[w] == monomial[w])
            ++w;
        if (w == words) {
            created = false;
            return slot;
        }
    }
}

// Slot numbers do not change, so the heap and other slot lists stay valid. Stored monomials are
// distinct, so reinsertion needs no comparison.
void ExactReducer::TermTable::grow() {
    buckets.assign(2 * buckets.size(), 0);
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        std::size_t b = hash(exponents.data() + slot * words) & mask;
        while (buckets[b] >> 32 == epoch)
            b = (b + 1) & mask;
        buckets[b] = (std::uint64_t{epoch} << 32) | slot;
    }
}

bool ExactReducer::packBasis(flint_bitcnt_t bits) {
    // A copy only of the elements packed otherwise. FLINT may pack a copy in
    // more bits than asked: the reductions read every operand in `bits` bits,
    // so a basis that cannot be packed so is left to FLINT's division.
    repacked_.clear();
    packed_.clear();
    // Left at 0 on failure, so a half-built packed_ is never taken for a usable packing.
    packedBits_ = 0;
    for (const auto& element : basis_)
        if (element.get()->bits != bits) {
            repacked_.emplace_back(ring_);
            fmpz_mpoly_struct* copy = repacked_.back().get();
            if (!fmpz_mpoly_repack_bits(copy, element.get(), bits, ring_.context()) ||
                copy->bits != bits)
                return false;
        }
    // Pointers into repacked_ are collected in a second pass because adding copies may move
    // earlier ones. Both passes visit the basis in the same order, which matches each copy to its
    // element.
    std::size_t copy = 0;
    for (const auto& element : basis_)
        packed_.push_back(element.get()->bits == bits ? element.get() : repacked_[copy++].get());
    packedBits_ = bits;
    return true;
}

// May stop at the first irreducible term, and does not accumulate multipliers in scale_, so an
// earlier remainder and scale are lost.
bool ExactReducer::reducesToZero(const fmpz_mpoly_t polynomial, std::uint64_t degree) {
    return reduce(polynomial, degree, false);
}

// The maximal degree bound lets every element through the filter in reduce.
const fmpz_mpoly_struct* ExactReducer::remainder(const fmpz_mpoly_t polynomial) {
    reduce(polynomial, UINT64_MAX, true);
    return remainder_.get();
}

bool ExactReducer::reduce(const fmpz_mpoly_t polynomial, std::uint64_t degree, bool full) {
    const fmpz_mpoly_ctx_struct* context = ring_.context();
    // Counting packedBits_ keeps a wide packing in use. If the basis was repacked from 8 to 16
    // bits for one polynomial, a following 8-bit polynomial is widened to 16 and the basis is left
    // alone.
    flint_bitcnt_t bits = std::max(polynomial->bits, packedBits_);
    for (const auto& element : basis_)
        bits = std::max(bits, element.get()->bits);
    if (bits <= FLINT_BITS && (bits == packedBits_ || packBasis(bits))) {
        divisors_.clear();
        for (std::size_t i = 0; i < packed_.size(); ++i)
            if (degrees_[i] <= degree)
                divisors_.push_back(const_cast<fmpz_mpoly_struct*>(packed_[i]));
        const auto reduced = topReduce(polynomial, bits, full);
        if (reduced)
            return *reduced;
    }
    // Exponents beyond one word per variable: FLINT's own division.
    divisors_.clear();
    for (std::size_t i = 0; i < basis_.size(); ++i)
        if (degrees_[i] <= degree)
            divisors_.push_back(const_cast<fmpz_mpoly_struct*>(basis_[i].get()));
    // There is a quotient pointer for each basis element, so the array is long enough for any
    // filtered divisor list. The quotients are required by the call but not read afterwards.
    fmpz_mpoly_quasidivrem_ideal(scale_, quotientPointers_.data(), remainder_.get(), polynomial,
                                 divisors_.data(), static_cast<slong>(divisors_.size()), context);
    return fmpz_mpoly_is_zero(remainder_.get(), context);
}

std::optional<bool> ExactReducer::topReduce(const fmpz_mpoly_t polynomial, flint_bitcnt_t bits,
                                            bool full) {
    const fmpz_mpoly_ctx_struct* context = ring_.context();
    const slong words = mpoly_words_per_exp(bits, context->minfo);
    std::vector<ulong> order(words), monomial(words), product(words);
    mpoly_get_cmpmask(order.data(), words, bits, context->minfo);
    // The mask has the top bit of each exponent field set, the bit that shows when a packed
    // addition or subtraction has left its range.
    const ulong overflow = mpoly_overflow_mask_sp(bits);

    TermTable& r = terms_;
    r.start(words);
    // Whether slot a's monomial is smaller than slot b's.
    const auto smaller = [&](std::uint32_t a, std::uint32_t b) {
        return mpoly_monomial_gt(r.exponents.data() + std::size_t{b} * words,
                                 r.exponents.data() + std::size_t{a} * words, words, order.data());
    };
    // A max-heap of the slots: every monomial of r once, some of them with a
    // coefficient that cancelled to 0.
    const auto push = [&](std::uint32_t slot) {
        r.heap.push_back(slot);
        r.pending[slot] = 1;
        std::push_heap(r.heap.begin(), r.heap.end(), smaller);
    };
    {
        FlintPolynomial start(ring_);
        const fmpz_mpoly_struct* p = polynomial;
        if (polynomial->bits != bits) {
            if (!fmpz_mpoly_repack_bits(start.get(), polynomial, bits, context) ||
                start.get()->bits != bits)
                return std::nullopt;
            p = start.get();
        }
        for (slong t = 0; t < p->length; ++t) {
            bool created = false;
            const std::uint32_t slot = r.find(p->exps + t * words, created);
            fmpz_set(&r.coefficients[slot], p->coeffs + t);
            push(slot);
        }
    }
    fmpz_t gcd, multiplier, factor;
    fmpz_init(gcd);
    fmpz_init(multiplier);
    fmpz_init(factor);
    // Releases the three integers on every way out, including the early returns below.
    struct Clear {
        fmpz* values[3];
        ~Clear() {
            for (fmpz* value : values)
                fmpz_clear(value);
        }
    } clear{{gcd, multiplier, factor}};
    // The remainder's terms, in descending order, and the product of the
    // multipliers, when the remainder is wanted.
    std::vector<std::uint32_t> rest;  // slots of the remainder's terms
    fmpz_one(scale_);
    while (!r.heap.empty()) {
        std::pop_heap(r.heap.begin(), r.heap.end(), smaller);
        const std::uint32_t leadSlot = r.heap.back();
        r.heap.pop_back();
        r.pending[leadSlot] = 0;
        fmpz* leadCoefficient = &r.coefficients[leadSlot];
        // A cancelled term stays in the heap, since a later product may make it nonzero again, and
        // is discarded only when it comes to the top.
        if (fmpz_is_zero(leadCoefficient))
            continue;
        checkCancelled();
        // Every term added from now on is smaller than this one: its slot is
        // never looked up again.
        const ulong* lead = r.exponents.data() + std::size_t{leadSlot} * words;
        const fmpz_mpoly_struct* g = nullptr;
        // The divisibility test also writes the quotient monomial into monomial, so the search
        // must stop at the first hit to keep the one belonging to g.
        for (const fmpz_mpoly_struct* divisor : divisors_)
            if (mpoly_monomial_divides(monomial.data(), lead, divisor->exps, words, overflow)) {
                g = divisor;
                break;
            }
        if (!g) {
            if (!full)
                return false;
            rest.push_back(leadSlot);
            continue;
        }
        // r <- multiplier·r + factor·monomial·g, the leading terms cancelling.
        fmpz_gcd(gcd, leadCoefficient, g->coeffs);
        fmpz_divexact(multiplier, g->coeffs, gcd);
        fmpz_divexact(factor, leadCoefficient, gcd);
        fmpz_neg(factor, factor);
        if (!fmpz_is_one(multiplier)) {
            // Heap and remainder together hold every live term, and all must be scaled alike. The
            // leading slot is in neither, as it is about to vanish.
            for (const std::uint32_t slot : r.heap)
                fmpz_mul(&r.coefficients[slot], &r.coefficients[slot], multiplier);
            for (const std::uint32_t slot : rest)
                fmpz_mul(&r.coefficients[slot], &r.coefficients[slot], multiplier);
            if (full)
                fmpz_mul(scale_, scale_, multiplier);
        }
        // Starts at 1 because the leading terms cancel exactly and need no arithmetic.
        for (slong j = 1; j < g->length; ++j) {
            mpoly_monomial_add(product.data(), g->exps + j * words, monomial.data(), words);
            // A term of m·g may have a variable's exponent beyond the field
            // (not in a graded order, where none exceeds the degree).
            if (mpoly_monomial_overflows(product.data(), words, overflow))
                return std::nullopt;
            bool created = false;
            const std::uint32_t slot = r.find(product.data(), created);
            fmpz* c = &r.coefficients[slot];
            if (created) {
                // Overwrites rather than adds, since a new slot may still hold a coefficient from
                // an earlier reduction.
                fmpz_mul(c, g->coeffs + j, factor);
                push(slot);
            } else {
                // Only a slot still in the heap may grow: a term at a monomial
                // that was already the leading one would contradict the order.
                if (!r.pending[slot])
                    return std::nullopt;
                fmpz_addmul(c, g->coeffs + j, factor);
            }
        }
    }
    if (full) {
        fmpz_mpoly_struct* result = remainder_.get();
        fmpz_mpoly_fit_length_reset_bits(result, static_cast<slong>(rest.size()), bits, context);
        if (result->bits != bits)
            return std::nullopt;
        // Terms were popped in strictly descending order, which is the order FLINT requires, so no
        // sort is needed.
        for (std::size_t t = 0; t < rest.size(); ++t) {
            copyMonomial(result->exps + t * words,
                         r.exponents.data() + std::size_t{rest[t]} * words, words);
            fmpz_set(result->coeffs + t, &r.coefficients[rest[t]]);
        }
        _fmpz_mpoly_set_length(result, static_cast<slong>(rest.size()), context);
        return rest.empty();
    }
    // Without full, an irreducible term has already returned false, so an emptied heap means the
    // polynomial reached 0.
    return true;
}

}  // namespace groebner::modular
