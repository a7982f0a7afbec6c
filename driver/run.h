#pragma once
// The run of the program under one monomial order: read the polynomials,
// compute the reduced Gröbner basis of the ideal they generate, write it.

#include <string>

#include "algebra/gmpint.h"
#include "driver/header.h"
#include "driver/replace_file.h"
#include "groebner/groebner.h"
#include "text/line_reader.h"
#include "text/var_dump.h"

namespace groebner {

// Reads the polynomial count and that many polynomial lines into a basis;
// blank lines right after the count are skipped. Lines after the last
// polynomial line are never read.
template <class Order>
Polynombasis<GMPint, Order> readPolynomials(LineReader& input, VarDump& vars) {
    Polynombasis<GMPint, Order> basis;
    const int count = readCount(input, "polynomial count");
    if (count > 0)
        input.skipBlankLines();
    for (int found = 0; found < count; ++found) {
        const auto polynomial = vars.freadPolynom<GMPint, Order>(input);
        if (!polynomial)
            throw InputError("expected " + countOf(count, "polynomial line") + ", found " +
                             std::to_string(found));
        basis.addPolynom(*polynomial);
    }
    return basis;
}

// The input stands at the polynomial count. The output file is replaced only
// once the basis is complete, so a failure leaves its previous content.
template <class Order>
void run(LineReader& input, VarDump& vars, const std::string& outputPath) {
    Polynombasis<GMPint, Order> basis = readPolynomials<Order>(input, vars);
    input.close();
    basis = basis.makeBasis();
    replaceFile(outputPath, [&](std::FILE* output) { vars.fprintBasis(output, basis); });
}

}  // namespace groebner
