/*
 * Reduces integers into the prime field in force on the thread and divides there. Assignment,
 * scaling and comparison with a long share one reduction, which throws until a PrimeScope has set
 * a modulus.
 */
#include "algebra/modint.h"

#include <flint/ulong_extras.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace groebner {

namespace {

std::uint32_t residueOf(long n, std::uint32_t p) {
    if (p == 0)
        throw std::logic_error("a residue was asked for outside any prime field");
    // The remainder takes the sign of n, so a negative one is raised by p: -10 modulo 7 gives -3,
    // then 4.
    const long r = n % static_cast<long>(p);
    return static_cast<std::uint32_t>(r < 0 ? r + static_cast<long>(p) : r);
}

}  // namespace

ModInt& ModInt::operator=(long n) {
    residue_ = residueOf(n, currentPrime);
    return *this;
}

ModInt& ModInt::operator*=(long n) {
    ModInt factor;
    factor = n;
    return *this *= factor;
}

ModInt ModInt::operator%(const ModInt& other) const {
    if (other.residue_ == 0)
        throw std::domain_error("division by zero in Z/" + std::to_string(currentPrime));
    return ModInt();
}

// Even a test against 0 throws when no prime is in force; within a scope, -1 equals p - 1.
bool ModInt::operator==(long n) const { return residue_ == residueOf(n, currentPrime); }

ModInt ModInt::inverse() const {
    if (residue_ == 0)
        throw std::domain_error("division by zero in Z/" + std::to_string(currentPrime));
    return fromResidue(static_cast<std::uint32_t>(n_invmod(residue_, currentPrime)));
}

std::ostream& operator<<(std::ostream& out, const ModInt& number) {
    return out << number.residue();
}

bool PrimeScope::isSupported(std::uint64_t p) {
    return p >= 2 && p < (std::uint64_t{1} << 31) && n_is_prime(p);
}

PrimeScope::PrimeScope(std::uint32_t p) : previous(ModInt::currentPrime) {
    // Checked before the assignment: the destructor does not run after a throw here, so nothing
    // would restore the previous prime.
    if (!isSupported(p))
        throw std::invalid_argument("the modulus " + std::to_string(p) +
                                    " is not a prime from 2 to 2147483647");
    ModInt::currentPrime = p;
}

}  // namespace groebner
