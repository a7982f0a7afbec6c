#pragma once
// An input file, as the command-line program reads it, in the F4 engine's
// plain form over Z/p: for the benchmark programs that time F4 alone.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "algebra/monomial_order.h"
#include "f4/modular_polynomial.h"
#include "solver/modular_system.h"
#include "text/header.h"
#include "text/line_reader.h"
#include "text/var_dump.h"

namespace groebner::bench {

// An input file, as the command-line program reads it, over Z/p.
struct ModularInput {
    std::string orderName;
    f4::ModularSystem system;
};

inline void readRest(LineReader& input, VarDump& vars, const MonomialOrder& order,
                     std::uint32_t prime, ModularInput& result) {
    const auto polynomials = readPolynomials(input, vars, order, [](const InputWarning&) {});
    result.system =
        toModularSystem(polynomials, order, static_cast<unsigned>(vars.getSize()), prime);
}

inline ModularInput readModularInput(const std::string& path, std::uint32_t prime) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        throw std::runtime_error("cannot open " + path);
    LineReader input(file);
    ModularInput result;
    if (!input.next())
        throw std::runtime_error(path + " is empty");
    result.orderName = input.text();
    VarDump vars;
    readVariableNames(input, vars);
    if (result.orderName == "lex")
        readRest(input, vars, MonomialOrder::lex, prime, result);
    else if (result.orderName == "grlex")
        readRest(input, vars, MonomialOrder::grlex, prime, result);
    else if (result.orderName == "grevlex")
        readRest(input, vars, MonomialOrder::grevlex, prime, result);
    else
        throw std::runtime_error(path + ": unknown order " + result.orderName);
    return result;
}

}  // namespace groebner::bench
