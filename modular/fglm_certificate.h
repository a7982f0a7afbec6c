#pragma once
// The exact proof that a candidate L, lifted from bases that FGLM gave modulo
// primes, is the reduced Gröbner basis of I under the target order, given B,
// the proven reduced grevlex basis of I, whose leading monomials leave D
// standard monomials.

#include <cstddef>
#include <vector>

#include "algebra/progress.h"
#include "modular/certificate.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

// `grevlexBasis` is B; `inputs` generate I, their terms descending under
// `target`; `candidate` is L under `target`, ascending by leading monomial,
// each element's terms descending. Each polynomial reduced is reported to
// `progress` as `state`, with the count done of all to reduce.
// `parametrization`, when given, is the lifted list that fromParametrization
// turned into `candidate` (modular/rational_parametrization.h): the inputs
// are then checked against its smaller coefficients.
CertificateReport certifyChangeOfOrder(const std::vector<IntegerPolynomial>& grevlexBasis,
                                       const std::vector<IntegerPolynomial>& inputs,
                                       std::size_t dimension,
                                       const std::vector<IntegerPolynomial>& candidate,
                                       unsigned variables, f4::MonomialOrder target,
                                       unsigned threads, Progress& progress = noProgress(),
                                       const WorkState& state = {},
                                       const std::vector<IntegerPolynomial>* parametrization =
                                           nullptr);

}  // namespace groebner::modular
