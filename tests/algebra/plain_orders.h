#pragma once
// The three plain orders as types, for the typed tests and for the test
// helpers written once for each order: MonomLess under a fixed order.

#include "algebra/monomial_order.h"
#include "algebra/orders.h"

namespace groebner {

struct LexLess : MonomLess {
    LexLess() : MonomLess(MonomialOrder::lex) {}
};
struct GrlexLess : MonomLess {
    GrlexLess() : MonomLess(MonomialOrder::grlex) {}
};
struct GrevlexLess : MonomLess {
    GrevlexLess() : MonomLess(MonomialOrder::grevlex) {}
};

}  // namespace groebner
