// The passage between the library's plain data and the engines' polynomials
// and orders, and the checks of a system and options that every question
// makes first.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "algebra/modint.h"
#include "solver/plain_form.h"

namespace groebner::solver {

// Reads an optional sign, digits, and optionally a slash with more digits. "-3/4" gives -3 and 4,
// and "2/4" stays 2 and 4, since nothing is reduced here. The sign belongs to the numerator alone,
// so "1/-2" is refused.
Fraction readFraction(const std::string& text, TermPlace where) {
    const auto digitsAt = [&](std::size_t from, std::size_t to) {
        // An empty range is refused, which catches "", "-", "/2" and "3/".
        if (from == to)
            return false;
        for (std::size_t k = from; k < to; ++k)
            if (text[k] < '0' || text[k] > '9')
                return false;
        return true;
    };
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t slash = text.find('/');
    const std::size_t end = slash == std::string::npos ? text.size() : slash;
    // For "-3/4" start is 1 and end is 2, so the ranges tested are "3" and "4". A second slash, as
    // in "1/2/3", falls into the denominator's range and fails there as a non-digit.
    if (!digitsAt(start, end) || (slash != std::string::npos && !digitsAt(slash + 1, text.size())))
        throw InvalidInput(where.text() + ": the coefficient \"" + text +
                           "\" is not a decimal integer or fraction");
    Fraction fraction;
    fraction.numerator = GMPint::fromDecimal(std::string_view(text).substr(start, end - start));
    // The text has at least one digit by now, so its first character exists.
    if (text[0] == '-')
        fraction.numerator = -fraction.numerator;
    fraction.denominator = 1;
    if (slash != std::string::npos) {
        fraction.denominator = GMPint::fromDecimal(std::string_view(text).substr(slash + 1));
        // Catches "3/0" and "3/000" alike, after conversion.
        if (fraction.denominator == 0L)
            throw InvalidInput(where.text() + ": the denominator is 0");
    }
    return fraction;
}

// Builds the monomial from powers listed by strictly ascending variable, so a repeated variable is
// refused as well as one out of order. No powers at all give the constant monomial.
Monom monomialOf(const std::vector<Power>& powers, std::size_t variables, TermPlace where) {
    Monom monomial;
    std::uint64_t degree = 0;
    for (std::size_t k = 0; k < powers.size(); ++k) {
        const Power power = powers[k];
        if (power.variable >= variables)
            throw InvalidInput(where.text() + ": variable " + std::to_string(power.variable) +
                               " of " + std::to_string(variables) + " (they count from 0)");
        if (k > 0 && power.variable <= powers[k - 1].variable)
            throw InvalidInput(where.text() + ": variable " + std::to_string(power.variable) +
                               " after variable " + std::to_string(powers[k - 1].variable) +
                               " (the powers go in ascending order of variable)");
        // A zero exponent is dropped only after its variable has passed the range and order
        // checks, and the next power is still compared with it.
        if (power.exponent == 0)
            continue;
        // Summed in 64 bits and tested after each addition, so the limit is noticed before the sum
        // could wrap.
        degree += power.exponent;
        if (degree > static_cast<std::uint64_t>(Monom::maxPower))
            throw InvalidInput(where.text() + ": the total degree of the monomial is larger than " +
                               std::to_string(Monom::maxPower));
        monomial.appendVariable(power.variable, power.exponent);
    }
    return monomial;
}

// Places are held from 0 and shown from 1: polynomial 0, term 2 reads "polynomial 1, term 3".
std::string TermPlace::text() const {
    return "polynomial " + std::to_string(polynomial + 1) + ", term " + std::to_string(term + 1);
}

::groebner::MonomialOrder engineOrder(const MonomialOrder& blocks) {
    using Engine = ::groebner::MonomialOrder;
    const auto kindOf = [](OrderKind kind) {
        return kind == OrderKind::lex     ? Engine::Kind::lex
               : kind == OrderKind::grlex ? Engine::Kind::grlex
                                          : Engine::Kind::grevlex;
    };
    // One block is its plain order, over however many variables (none too).
    if (blocks.size() == 1)
        return Engine(kindOf(blocks.front().kind));
    // Several blocks keep their sizes and their sequence, the first being compared first.
    std::vector<Engine::Block> engineBlocks;
    for (const OrderBlock& block : blocks)
        engineBlocks.push_back({kindOf(block.kind), static_cast<unsigned>(block.variables)});
    return Engine::ofBlocks(std::move(engineBlocks));
}

// The way back from engineOrder. The number of variables has to be given again because a lone
// block loses its count there. Weights are not part of the result.
MonomialOrder libraryOrder(const ::groebner::MonomialOrder& order, std::size_t variables) {
    using Engine = ::groebner::MonomialOrder;
    MonomialOrder blocks;
    for (const Engine::Block& block : order.blocks(static_cast<unsigned>(variables))) {
        const OrderKind kind = block.kind == Engine::Kind::lex     ? OrderKind::lex
                               : block.kind == Engine::Kind::grlex ? OrderKind::grlex
                                                                   : OrderKind::grevlex;
        blocks.push_back({kind, block.count});
    }
    return blocks;
}

namespace {

void checkWeights(const System& system) {
    if (system.weights.empty())
        return;
    if (system.weights.size() != system.variables)
        throw InvalidInput("the order has " + std::to_string(system.weights.size()) +
                           " weights, the system has " + std::to_string(system.variables) +
                           " variables");
    // A 64-bit sum keeps large weights from wrapping past the test: two weights of 4294967295 make
    // 8589934590 and are refused.
    std::uint64_t sum = 0;
    for (const std::uint32_t weight : system.weights)
        sum += weight;
    if (sum > ::groebner::MonomialOrder::maxWeightSum)
        throw InvalidInput("the weights sum to more than 4294967295");
}

}  // namespace

System withoutWeights(System system) {
    system.weights.clear();
    return system;
}

// Goes from a basis computed without the weights to the one under them, by taking it as the
// generators of the same ideal. What returns is the second computation's result. Without weights,
// or after a cancellation, `computed` is passed through as it is.
Result underWeights(const System& system, Result computed, const Options& options) {
    if (system.weights.empty() || computed.outcome == Outcome::cancelled)
        return computed;
    System weighted = system;
    weighted.polynomials = std::move(computed.basis);
    return reducedBasis(weighted, options);
}

void checkOptions(const System& system, const Options& options) {
    if (system.order.empty())
        throw InvalidInput("no monomial order: give at least one block, lex, grlex or grevlex");
    std::size_t covered = 0;
    for (const OrderBlock& block : system.order) {
        // An empty block is accepted only in a system without variables, where a single block of
        // size 0 satisfies the cover check below.
        if (block.variables == 0 && system.variables > 0)
            throw InvalidInput("a block of the order covers no variable");
        covered += block.variables;
    }
    // Blocks of 2 and 3 fit a system of 5 variables and no other.
    if (covered != system.variables)
        throw InvalidInput("the order's blocks cover " + std::to_string(covered) +
                           " variables, the system has " + std::to_string(system.variables));
    if (system.variables > Monom::maxPower)
        throw InvalidInput("too many variables: " + std::to_string(system.variables));
    checkWeights(system);
    // No modulus means computing over the rationals, so only a given one is tested.
    if (options.modulus && !PrimeScope::isSupported(*options.modulus))
        throw InvalidInput("the modulus " + std::to_string(*options.modulus) +
                           " is not a prime from 2 to 2147483647");
    constexpr unsigned mostThreads = 4096;
    // 0 passes here; modular::threadCount settles the number later.
    if (options.threads > mostThreads)
        throw InvalidInput("threads: " + std::to_string(options.threads) +
                           " is more than " + std::to_string(mostThreads));
}

// The one order for a whole question: its polynomials and its basis must be built with the same
// one. Weights are compared first, the blocks breaking ties.
MonomLess orderOf(const System& system) {
    const ::groebner::MonomialOrder blocks = engineOrder(system.order);
    if (system.weights.empty())
        return MonomLess(blocks);
    return MonomLess(::groebner::MonomialOrder::weighted(system.weights, blocks));
}

// Denominators are not asked for, since a generator times a nonzero constant gives the same ideal.
// A dividend's denominator does matter, which is why normalForms reads those one by one. The index
// k lets an error name the polynomial.
std::vector<Polynom<GMPint>> integerPolynomials(const std::vector<Polynomial>& plain,
                                                const MonomLess& order, std::size_t variables,
                                                std::uint32_t modulus) {
    std::vector<Polynom<GMPint>> polynomials;
    polynomials.reserve(plain.size());
    for (std::size_t k = 0; k < plain.size(); ++k)
        polynomials.push_back(integerPolynomial(plain[k], order, k, variables, modulus));
    return polynomials;
}

}  // namespace groebner::solver
