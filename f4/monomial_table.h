#pragma once
// MonomialTable: every monomial of one F4 run, stored once as a packed
// exponent vector and named by a 32-bit index everywhere else. Lookup is by an
// open-addressing hash table; each monomial also keeps a divisibility mask.
// A slot of the hash table holds the monomial's hash beside its index, so a
// probe reads one word: only a slot whose hash matches leads on to the
// exponents, and a look-up costs the slot and, when found, the exponents.
//
// Packed form of monomial m: entries [m * stride, (m + 1) * stride) of one
// flat array of Exponent (8, 16 or 32 bits, chosen per run), the total degree
// first, then the exponent of each variable. Since no exponent exceeds the
// total degree, a product or lcm fits exactly when its total degree does; when
// it does not, the table throws WidthExceeded and the run starts again wider.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "f4/modular_polynomial.h"

namespace groebner::f4 {

// A total degree that the run's exponent width cannot hold.
struct WidthExceeded {};

inline constexpr std::uint32_t noMonomial = std::numeric_limits<std::uint32_t>::max();

template <class Exponent>
class MonomialTable {
public:
    MonomialTable(unsigned variables, MonomialOrder order)
        : variables_(variables),
          stride_(variables + 1),
          order_(std::move(order)),
          plain_(order_.isPlain()),
          kind_(order_.plainKind()),
          scratch_(stride_) {
        // A fixed pseudo-random weight per variable: the hash of a product is
        // the sum of the hashes, so products are hashed without a pass.
        std::uint64_t state = 0x9e3779b97f4a7c15ull;
        for (unsigned v = 0; v < variables; ++v) {
            state += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            weights_.push_back(static_cast<std::uint32_t>(z ^ (z >> 31)) | 1u);
        }
        maskBits_ = variables == 0 ? 1 : std::max(1u, std::min(4u, 32u / variables));
        slots_.assign(1024, 0);
    }

    unsigned variables() const { return variables_; }
    const MonomialOrder& order() const { return order_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(hashes_.size()); }

    const Exponent* exponents(std::uint32_t m) const { return &packed_[std::size_t{m} * stride_]; }
    std::uint32_t degree(std::uint32_t m) const { return exponents(m)[0]; }

    // The index of the monomial with these exponents (one per variable),
    // inserted if new.
    std::uint32_t fromExponents(const std::uint32_t* exps) {
        std::uint64_t total = 0;
        for (unsigned v = 0; v < variables_; ++v)
            total += exps[v];
        checkDegree(total);
        scratch_[0] = static_cast<Exponent>(total);
        for (unsigned v = 0; v < variables_; ++v)
            scratch_[v + 1] = static_cast<Exponent>(exps[v]);
        return insert(scratch_.data(), hashOf(scratch_.data()));
    }

    // The same lookup without inserting: noMonomial when absent or too wide.
    std::uint32_t findExponents(const std::uint32_t* exps) const {
        std::vector<Exponent> packed(stride_);
        std::uint64_t total = 0;
        for (unsigned v = 0; v < variables_; ++v) {
            if (exps[v] > std::numeric_limits<Exponent>::max())
                return noMonomial;
            total += exps[v];
            packed[v + 1] = static_cast<Exponent>(exps[v]);
        }
        if (total > std::numeric_limits<Exponent>::max())
            return noMonomial;
        packed[0] = static_cast<Exponent>(total);
        return find(packed.data(), hashOf(packed.data()));
    }

    void toExponents(std::uint32_t m, std::uint32_t* out) const {
        const Exponent* e = exponents(m);
        for (unsigned v = 0; v < variables_; ++v)
            out[v] = e[v + 1];
    }

    // a * b, inserted if new: one probe sequence finds it or the empty slot
    // it goes to.
    std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        checkDegree(std::uint64_t{x[0]} + y[0]);
        const std::uint32_t hash = hashes_[a] + hashes_[b];
        std::uint32_t slot = firstSlot(hash);
        for (;; slot = (slot + 1) & slotMask()) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0)
                break;
            const std::uint32_t m = indexIn(entry);
            if (hashIn(entry) == hash && isProduct(exponents(m), x, y))
                return m;
        }
        for (unsigned k = 0; k < stride_; ++k)
            scratch_[k] = static_cast<Exponent>(x[k] + y[k]);
        return append(scratch_.data(), hash, slot);
    }

    // The two steps of fetching ahead what a look-up of a * b will read, so
    // that a loop over products overlaps their cache misses: first the slot
    // its probe starts at, then (that slot at hand) the exponents of the
    // monomial it holds when the hash matches. The second gives that
    // monomial's index, or noMonomial, for the caller to fetch ahead its own
    // data of the monomial.
    void prefetchSlot(std::uint32_t a, std::uint32_t b) const {
        __builtin_prefetch(&slots_[firstSlot(hashes_[a] + hashes_[b])]);
    }
    std::uint32_t prefetchCandidate(std::uint32_t a, std::uint32_t b) const {
        const std::uint32_t hash = hashes_[a] + hashes_[b];
        const std::uint64_t entry = slots_[firstSlot(hash)];
        if (entry == 0 || hashIn(entry) != hash)
            return noMonomial;
        __builtin_prefetch(exponents(indexIn(entry)));
        return indexIn(entry);
    }

    // a * b if the table holds it, else noMonomial; throws WidthExceeded when
    // the product could not be held at all. Reads only: safe on a shared table.
    std::uint32_t findProduct(std::uint32_t a, std::uint32_t b) const {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        checkDegree(std::uint64_t{x[0]} + y[0]);
        const std::uint32_t hash = hashes_[a] + hashes_[b];
        for (std::uint32_t slot = firstSlot(hash);; slot = (slot + 1) & slotMask()) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0)
                return noMonomial;
            const std::uint32_t m = indexIn(entry);
            if (hashIn(entry) == hash && isProduct(exponents(m), x, y))
                return m;
        }
    }

    // a / b if the table holds it, else noMonomial; b divides a. Reads only:
    // safe on a shared table.
    std::uint32_t findQuotient(std::uint32_t a, std::uint32_t b) const {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        const std::uint32_t hash = hashes_[a] - hashes_[b];
        for (std::uint32_t slot = firstSlot(hash);; slot = (slot + 1) & slotMask()) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0)
                return noMonomial;
            const std::uint32_t m = indexIn(entry);
            if (hashIn(entry) == hash && isProduct(x, exponents(m), y))
                return m;
        }
    }

    // a / b, where b divides a.
    std::uint32_t divide(std::uint32_t a, std::uint32_t b) {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        for (unsigned k = 0; k < stride_; ++k)
            scratch_[k] = static_cast<Exponent>(x[k] - y[k]);
        return insert(scratch_.data(), hashes_[a] - hashes_[b]);
    }

    std::uint32_t lcm(std::uint32_t a, std::uint32_t b) {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        std::uint64_t total = 0;
        for (unsigned v = 1; v < stride_; ++v)
            total += std::max(x[v], y[v]);
        checkDegree(total);
        scratch_[0] = static_cast<Exponent>(total);
        for (unsigned v = 1; v < stride_; ++v)
            scratch_[v] = std::max(x[v], y[v]);
        return insert(scratch_.data(), hashOf(scratch_.data()));
    }

    // A monomial held outside the table, in its packed form (the stride's
    // entries at `exponents`), with its hash and divisibility mask: what the
    // pair update needs of the lcm of a candidate pair, most of which it
    // drops unstored.
    struct Loose {
        std::uint32_t hash;
        std::uint32_t mask;
    };
    unsigned stride() const { return stride_; }

    // lcm(a, b) written to out (stride() entries), unstored.
    Loose lcmInto(std::uint32_t a, std::uint32_t b, Exponent* out) const {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        std::uint64_t total = 0;
        for (unsigned v = 1; v < stride_; ++v)
            total += out[v] = std::max(x[v], y[v]);
        checkDegree(total);
        out[0] = static_cast<Exponent>(total);
        return {hashOf(out), maskOf(out)};
    }

    // Whether the unstored monomial x divides the unstored monomial y.
    bool divides(const Loose& a, const Exponent* x, const Loose& b, const Exponent* y) const {
        if ((a.mask & ~b.mask) != 0)
            return false;
        for (unsigned v = 0; v < stride_; ++v)
            if (x[v] > y[v])
                return false;
        return true;
    }

    // The index of an unstored monomial, inserted if new.
    std::uint32_t store(const Loose& loose, const Exponent* e) { return insert(e, loose.hash); }

    // The total degree of lcm(a, b), without storing the lcm.
    std::uint64_t lcmDegree(std::uint32_t a, std::uint32_t b) const {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        std::uint64_t total = 0;
        for (unsigned v = 1; v < stride_; ++v)
            total += std::max(x[v], y[v]);
        return total;
    }

    // The divisibility mask of m: when a divides b, mask(a) & ~mask(b) == 0.
    std::uint32_t mask(std::uint32_t m) const { return masks_[m]; }

    // Whether a divides b: most failures are settled by the masks alone.
    bool divides(std::uint32_t a, std::uint32_t b) const {
        if ((masks_[a] & ~masks_[b]) != 0)
            return false;
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        if (x[0] > y[0])
            return false;
        for (unsigned v = 1; v < stride_; ++v)
            if (x[v] > y[v])
                return false;
        return true;
    }

    // Negative, zero or positive as a is smaller than, equal to or greater
    // than b under the run's order. The plain orders read the stored total
    // degree instead of summing it; any other order is its definition on the
    // packed exponents.
    int compare(std::uint32_t a, std::uint32_t b) const {
        const Exponent* x = exponents(a);
        const Exponent* y = exponents(b);
        if (!plain_)
            return order_.compare(x + 1, y + 1, variables_);
        const auto sign = [](Exponent p, Exponent q) { return p < q ? -1 : 1; };
        if (kind_ != MonomialOrder::Kind::lex && x[0] != y[0])
            return sign(x[0], y[0]);
        if (kind_ == MonomialOrder::Kind::grevlex) {
            for (unsigned v = variables_; v >= 1; --v)
                if (x[v] != y[v])
                    return -sign(x[v], y[v]);
            return 0;
        }
        for (unsigned v = 1; v < stride_; ++v)
            if (x[v] != y[v])
                return sign(x[v], y[v]);
        return 0;
    }

    // The bits per variable with which orderKey ranks the monomials of total
    // degree at most `degree`, or 0 when the order is not plain or the key
    // would not fit in 64 bits.
    unsigned keyBits(std::uint64_t degree) const {
        unsigned bits = 1;
        while (bits < 64 && (std::uint64_t{1} << bits) <= degree)
            ++bits;
        if (!plain_ || variables_ == 0 || std::uint64_t{bits} * variables_ > 64)
            return 0;
        return bits;
    }

    // An integer that ranks the monomials of total degree below 2^bits as
    // compare does (bits from keyBits): sorting by it needs no look-up in the
    // table. It lists, in fields of `bits` bits from the highest, the entries
    // that compare reads in turn, each turned so that the greater monomial
    // has the greater field: the degree (not under lex), then the exponents
    // from the last variable, complemented, under grevlex, or from the first
    // otherwise. Among monomials that agree in degree and all other
    // exponents the last entry compare would read is also equal, so it is
    // left out and n fields suffice.
    std::uint64_t orderKey(std::uint32_t m, unsigned bits) const {
        const Exponent* e = exponents(m);
        const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
        std::uint64_t key = 0;
        const auto put = [&](std::uint64_t field) { key = key << bits | field; };
        switch (kind_) {
        case MonomialOrder::Kind::lex:
            for (unsigned v = 1; v <= variables_; ++v)
                put(e[v]);
            break;
        case MonomialOrder::Kind::grlex:
            put(e[0]);
            for (unsigned v = 1; v < variables_; ++v)
                put(e[v]);
            break;
        case MonomialOrder::Kind::grevlex:
            put(e[0]);
            for (unsigned v = variables_; v > 1; --v)
                put(top - e[v]);
            break;
        }
        return key;
    }

private:
    std::uint32_t slotMask() const { return static_cast<std::uint32_t>(slots_.size() - 1); }

    // The low bits of the additive hash mix poorly (with odd weights the
    // lowest is the parity of the degree): the slot comes from the high bits
    // of its product with a constant.
    std::uint32_t firstSlot(std::uint32_t hash) const {
        return static_cast<std::uint32_t>((std::uint64_t{hash * 0x9e3779b1u} * slots_.size()) >> 32);
    }

    static void checkDegree(std::uint64_t total) {
        if (total > std::numeric_limits<Exponent>::max())
            throw WidthExceeded{};
    }

    std::uint32_t hashOf(const Exponent* e) const {
        std::uint32_t hash = 0;
        for (unsigned v = 0; v < variables_; ++v)
            hash += weights_[v] * e[v + 1];
        return hash;
    }

    bool equal(const Exponent* x, const Exponent* y) const {
        for (unsigned k = 0; k < stride_; ++k)
            if (x[k] != y[k])
                return false;
        return true;
    }

    bool isProduct(const Exponent* m, const Exponent* x, const Exponent* y) const {
        for (unsigned k = 0; k < stride_; ++k)
            if (m[k] != x[k] + y[k])
                return false;
        return true;
    }

    // A few bits per variable when there are few variables: bit j of a
    // variable is set when its exponent exceeds j. With many, variables share
    // bits. Either way a | b implies mask(a) & ~mask(b) == 0.
    std::uint32_t maskOf(const Exponent* e) const {
        std::uint32_t mask = 0;
        for (unsigned v = 0; v < variables_; ++v) {
            const Exponent exponent = e[v + 1];
            if (variables_ * maskBits_ <= 32) {
                for (unsigned j = 0; j < maskBits_ && exponent > j; ++j)
                    mask |= 1u << (v * maskBits_ + j);
            } else if (exponent > 0) {
                mask |= 1u << (v % 32);
            }
        }
        return mask;
    }

    std::uint32_t find(const Exponent* e, std::uint32_t hash) const {
        for (std::uint32_t slot = firstSlot(hash);; slot = (slot + 1) & slotMask()) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0)
                return noMonomial;
            if (hashIn(entry) == hash && equal(exponents(indexIn(entry)), e))
                return indexIn(entry);
        }
    }

    std::uint32_t insert(const Exponent* e, std::uint32_t hash) {
        std::uint32_t slot = firstSlot(hash);
        for (;; slot = (slot + 1) & slotMask()) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0)
                break;
            if (hashIn(entry) == hash && equal(exponents(indexIn(entry)), e))
                return indexIn(entry);
        }
        return append(e, hash, slot);
    }

    // Stores a new monomial in the empty slot its probe sequence ended at.
    std::uint32_t append(const Exponent* e, std::uint32_t hash, std::uint32_t slot) {
        const std::uint32_t index = size();
        packed_.insert(packed_.end(), e, e + stride_);
        hashes_.push_back(hash);
        masks_.push_back(maskOf(e));
        slots_[slot] = entryOf(index, hash);
        if (std::size_t{size()} * 2 > slots_.size())
            grow();
        return index;
    }

    // A slot's word: the hash in the high half, the index + 1 in the low
    // half (0 is an empty slot).
    static std::uint64_t entryOf(std::uint32_t index, std::uint32_t hash) {
        return std::uint64_t{hash} << 32 | (std::uint64_t{index} + 1);
    }
    static std::uint32_t indexIn(std::uint64_t entry) {
        return static_cast<std::uint32_t>(entry) - 1;
    }
    static std::uint32_t hashIn(std::uint64_t entry) {
        return static_cast<std::uint32_t>(entry >> 32);
    }

    void grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2, 0);
        std::swap(old, slots_);
        for (const std::uint64_t entry : old) {
            if (entry == 0)
                continue;
            std::uint32_t slot = firstSlot(hashIn(entry));
            while (slots_[slot] != 0)
                slot = (slot + 1) & slotMask();
            slots_[slot] = entry;
        }
    }

    unsigned variables_;
    unsigned stride_;
    MonomialOrder order_;
    bool plain_;
    MonomialOrder::Kind kind_;
    unsigned maskBits_ = 1;
    std::vector<std::uint32_t> weights_;
    std::vector<Exponent> packed_;
    std::vector<std::uint32_t> hashes_;
    std::vector<std::uint32_t> masks_;
    std::vector<std::uint64_t> slots_;  // entryOf(index, hash); 0 is empty
    std::vector<Exponent> scratch_;
};

}  // namespace groebner::f4
