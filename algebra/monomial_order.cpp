#include "algebra/monomial_order.h"

#include <algorithm>
#include <stdexcept>

namespace groebner {

namespace {

const char* kindName(MonomialOrder::Kind kind) {
    switch (kind) {
    case MonomialOrder::Kind::lex: return "lex";
    case MonomialOrder::Kind::grlex: return "grlex";
    case MonomialOrder::Kind::grevlex: return "grevlex";
    }
    return "?";
}

}  // namespace

MonomialOrder MonomialOrder::ofBlocks(std::vector<Block> blocks) {
    if (blocks.empty())
        throw std::invalid_argument("a monomial order needs a block");
    for (const Block& block : blocks)
        if (block.count == 0)
            throw std::invalid_argument("an empty block of a monomial order");
    // A block of one variable compares its exponent whatever its kind, as
    // lex does; adjacent lex blocks are one lex block.
    std::vector<Block> merged;
    for (Block block : blocks) {
        if (block.count == 1)
            block.kind = Kind::lex;
        if (!merged.empty() && merged.back().kind == Kind::lex && block.kind == Kind::lex)
            merged.back().count += block.count;
        else
            merged.push_back(block);
    }
    // With one merged block its count is dropped: lex(2),grevlex(1) merges to lex(3) and ends as
    // plain lex, for however many variables there are.
    MonomialOrder order(merged.front().kind);
    if (merged.size() > 1)
        order.blocks_ = std::move(merged);
    return order;
}

MonomialOrder MonomialOrder::weighted(std::vector<std::uint32_t> weights,
                                      const MonomialOrder& tie) {
    if (!tie.weights_.empty() || tie.degreeFirst_)
        throw std::invalid_argument("the tie order of weights has no weights of its own");
    std::uint64_t sum = 0;
    for (const std::uint32_t weight : weights)
        sum += weight;
    if (weights.empty() || sum > maxWeightSum)
        throw std::invalid_argument("the weights of a monomial order sum to at most 2^32 - 1");
    MonomialOrder order = tie;
    order.weights_ = std::move(weights);
    return order;
}

MonomialOrder MonomialOrder::withoutWeights() const {
    MonomialOrder order = *this;
    order.weights_.clear();
    return order;
}

bool MonomialOrder::isGraded() const {
    // Weights that differ rank some monomial of lower degree above one of
    // higher; equal weights on fewer than all variables do too, and the
    // variable count is not known here, so any weights count as not graded.
    return degreeFirst_ || (blocks_.empty() && kind_ != Kind::lex && weights_.empty());
}

std::vector<MonomialOrder::Block> MonomialOrder::blocks(unsigned variables) const {
    if (blocks_.empty())
        return {Block{kind_, variables}};
    return blocks_;
}

MonomialOrder MonomialOrder::homogenized(unsigned variables) const {
    if (isPlain() && kind_ == Kind::lex)
        return grlex;
    if (isPlain() && kind_ == Kind::grevlex)
        return grevlex;  // t last: the smallest exponent of t wins
    if (degreeFirst_)
        return *this;
    MonomialOrder order = *this;  // the weights, if any, stay first after the degree
    order.blocks_ = blocks(variables);
    order.degreeFirst_ = true;
    return order;
}

MonomialOrder MonomialOrder::restricted(const std::vector<bool>& kept) const {
    const auto variables = static_cast<unsigned>(kept.size());
    if (isPlain() || std::find(kept.begin(), kept.end(), false) == kept.end())
        return *this;
    std::vector<Block> remaining;
    unsigned first = 0;
    for (const Block& block : blocks(variables)) {
        unsigned count = 0;
        for (unsigned v = first; v < first + block.count && v < variables; ++v)
            count += kept[v] ? 1 : 0;
        if (count > 0)
            remaining.push_back({block.kind, count});
        first += block.count;
    }
    unsigned after = 0;  // kept variables beyond the blocks: compared lex
    for (unsigned v = first; v < variables; ++v)
        after += kept[v] ? 1 : 0;
    if (after > 0)
        remaining.push_back({Kind::lex, after});
    if (remaining.empty())
        return *this;  // no variable is left to compare
    MonomialOrder order = ofBlocks(std::move(remaining));
    if (degreeFirst_) {
        const auto count = std::count(kept.begin(), kept.end(), true);
        order.blocks_ = order.blocks(static_cast<unsigned>(count));
        order.degreeFirst_ = true;
    }
    for (std::size_t v = 0; v < weights_.size() && v < kept.size(); ++v)
        if (kept[v])
            order.weights_.push_back(weights_[v]);
    return order;
}

std::string MonomialOrder::weightList() const {
    std::string text;
    for (std::size_t v = 0; v < weights_.size(); ++v) {
        if (v > 0)
            text += ',';
        text += std::to_string(weights_[v]);
    }
    return text;
}

std::string MonomialOrder::name() const {
    std::string text = degreeFirst_ ? "degree," : "";
    if (!weights_.empty())
        text.append("weights(").append(weightList()).append("),");
    if (blocks_.empty())
        return text + kindName(kind_);
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        if (k > 0)
            text += ',';
        text += kindName(blocks_[k].kind);
        text += '(' + std::to_string(blocks_[k].count) + ')';
    }
    return text;
}

}  // namespace groebner
