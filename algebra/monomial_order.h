#pragma once
// MonomialOrder: the monomial order of a run as a value, a sequence of blocks
// over runs of consecutive variables, each lex, grlex or grevlex, after an
// optional weighted degree (non-negative integer weights, one per variable)
// that is compared before them. A zero weight leaves its variable to the
// blocks, which are a monomial order themselves: with any weights the whole is
// one, and so a well-order. Its compare
// on plain exponent vectors is the definition of the order; every engine's
// fast form (the packed keys of F4, the reference engine's comparators, the
// exact ring of the proof) derives from it. Variable 0 is the greatest.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace groebner {

class MonomialOrder {
public:
    enum class Kind : std::uint8_t { lex, grlex, grevlex };

    // `count` consecutive variables compared by `kind`.
    struct Block {
        Kind kind;
        unsigned count;
        bool operator==(const Block&) const = default;
    };

    // One block over all variables, however many there are.
    static const MonomialOrder lex;
    static const MonomialOrder grlex;
    static const MonomialOrder grevlex;

    constexpr explicit MonomialOrder(Kind kind) : kind_(kind) {}

    // The blocks in sequence, from variable 0 on; every count at least 1. A
    // block of one variable is lex, adjacent lex blocks merge, and a single
    // block is the plain order of its kind.
    static MonomialOrder ofBlocks(std::vector<Block> blocks);

    // The weighted degree by `weights` (one per variable, their sum at most
    // maxWeightSum, at least one weight) first, ties broken by `tie`, an order
    // without weights of its own and not degree-first.
    static MonomialOrder weighted(std::vector<std::uint32_t> weights, const MonomialOrder& tie);
    // The largest sum of the weights: a weighted degree of exponents below
    // 2^32 then fits in 64 bits.
    static constexpr std::uint64_t maxWeightSum = 0xffffffffu;

    // The weights compared first, or none.
    const std::vector<std::uint32_t>& weights() const { return weights_; }
    // The weights as line 1 lists them, "1,2,1".
    std::string weightList() const;
    // This order without its weights: the order that breaks their ties.
    MonomialOrder withoutWeights() const;

    // The order for the system homogenized by a new smallest variable t:
    // total degree first, then this order on the `variables` original ones
    // (t is then fixed by the others). It keeps the leading monomials when
    // t = 1. Under lex and grevlex this is the plain grlex and grevlex.
    MonomialOrder homogenized(unsigned variables) const;

    // The order on the variables v with kept[v]: each block keeps its
    // remaining variables in sequence and a block left empty disappears. On
    // monomials in the kept variables it compares as this order does.
    MonomialOrder restricted(const std::vector<bool>& kept) const;

    // The blocks over `variables` variables, spelled out.
    std::vector<Block> blocks(unsigned variables) const;

    // Negative, zero or positive as a is smaller than, equal to or greater
    // than b; each holds `variables` exponents. Variables after the last
    // block, if any, are compared lexicographically.
    template <class Exponent>
    int compare(const Exponent* a, const Exponent* b, unsigned variables) const {
        if (degreeFirst_)
            if (const int byDegree = compareDegree(a, b, 0, variables))
                return byDegree;
        if (!weights_.empty())
            if (const int byWeight = compareWeighted(a, b, variables))
                return byWeight;
        if (blocks_.empty())
            return compareBlock(kind_, a, b, 0, variables);
        unsigned first = 0;
        for (const Block& block : blocks_) {
            const unsigned end = std::min(variables, first + block.count);
            if (const int inBlock = compareBlock(block.kind, a, b, first, end))
                return inBlock;
            first = end;
        }
        return compareBlock(Kind::lex, a, b, first, variables);
    }

    // One block over all variables, with no degree comparison before it: the
    // three orders that most of the engines have fast forms for.
    bool isPlain() const { return blocks_.empty() && !degreeFirst_ && weights_.empty(); }
    // The kind of a plain order.
    Kind plainKind() const { return kind_; }
    // Total degree first (the homogenized orders).
    bool degreeFirst() const { return degreeFirst_; }
    // Whether a monomial of higher total degree is always the greater.
    bool isGraded() const;

    // As line 1 of the input writes it: "grevlex", "grevlex(2),lex(3)",
    // "weights(1,2,1),grevlex".
    std::string name() const;

    bool operator==(const MonomialOrder& other) const {
        // Element by element: GCC 12 warns falsely of the memcmp that the
        // comparison of two vectors of integers becomes (-Wnonnull).
        const auto same = [](std::uint32_t a, std::uint32_t b) { return a == b; };
        return kind_ == other.kind_ && blocks_ == other.blocks_ &&
               degreeFirst_ == other.degreeFirst_ &&
               std::equal(weights_.begin(), weights_.end(), other.weights_.begin(),
                          other.weights_.end(), same);
    }

private:
    template <class Exponent>
    static int compareDegree(const Exponent* a, const Exponent* b, unsigned first, unsigned end) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        for (unsigned v = first; v < end; ++v) {
            left += a[v];
            right += b[v];
        }
        return left < right ? -1 : (left > right ? 1 : 0);
    }

    // Variables beyond the weights weigh nothing; the sums fit, as the sum of
    // the weights is at most maxWeightSum.
    template <class Exponent>
    int compareWeighted(const Exponent* a, const Exponent* b, unsigned variables) const {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        const auto end = std::min<std::size_t>(variables, weights_.size());
        for (std::size_t v = 0; v < end; ++v) {
            left += std::uint64_t{weights_[v]} * a[v];
            right += std::uint64_t{weights_[v]} * b[v];
        }
        return left < right ? -1 : (left > right ? 1 : 0);
    }

    template <class Exponent>
    static int compareBlock(Kind kind, const Exponent* a, const Exponent* b, unsigned first,
                            unsigned end) {
        if (kind != Kind::lex)
            if (const int byDegree = compareDegree(a, b, first, end))
                return byDegree;
        if (kind == Kind::grevlex) {
            // At the last variable where they differ, the smaller exponent
            // makes the greater monomial.
            for (unsigned v = end; v-- > first;)
                if (a[v] != b[v])
                    return a[v] < b[v] ? 1 : -1;
            return 0;
        }
        for (unsigned v = first; v < end; ++v)
            if (a[v] != b[v])
                return a[v] < b[v] ? -1 : 1;
        return 0;
    }

    Kind kind_ = Kind::grevlex;
    std::vector<Block> blocks_;  // empty: one block of kind_ over all variables
    bool degreeFirst_ = false;
    std::vector<std::uint32_t> weights_;  // empty: no weighted degree
};

inline constexpr MonomialOrder MonomialOrder::lex{MonomialOrder::Kind::lex};
inline constexpr MonomialOrder MonomialOrder::grlex{MonomialOrder::Kind::grlex};
inline constexpr MonomialOrder MonomialOrder::grevlex{MonomialOrder::Kind::grevlex};

}  // namespace groebner
