#pragma once
// The bytes in which the MPI program's processes exchange the modular
// engine's data: fixed-width little-endian words, integers as their
// magnitude's bytes and a sign. Reading past the end throws: a message is
// always one that this program wrote.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "f4/modular_polynomial.h"
#include "modular/farm.h"
#include "modular/integer_polynomial.h"

namespace groebner::mpi {

class Writer {
public:
    void word(std::uint64_t value);
    void words(const std::vector<std::uint32_t>& values);
    void integer(const mpz_class& value);
    void text(const std::string& value);
    void order(const MonomialOrder& order, unsigned variables);
    void system(const modular::IntegerSystem& system);
    void polynomials(const std::vector<modular::IntegerPolynomial>& polynomials);
    void modularPolynomials(const std::vector<f4::ModularPolynomial>& polynomials);

    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    std::uint64_t word();
    std::vector<std::uint32_t> words();
    mpz_class integer();
    std::string text();
    MonomialOrder order();
    modular::IntegerSystem system();
    std::vector<modular::IntegerPolynomial> polynomials();
    std::vector<f4::ModularPolynomial> modularPolynomials();

private:
    const char* take(std::size_t count);

    const std::string& bytes_;
    std::size_t at_ = 0;
};

// An image modulo a prime as a worker sends it: its coefficients alone when
// its terms are those of `reference` (the image modulo the prime that the
// trace was recorded at), else whole.
void writeImage(Writer& out, const std::vector<f4::ModularPolynomial>& image,
                const std::vector<f4::ModularPolynomial>* reference);
// The image, its terms from `reference` when it was sent as coefficients.
std::vector<f4::ModularPolynomial> readImage(Reader& in,
                                             const std::vector<f4::ModularPolynomial>* reference);

}  // namespace groebner::mpi
