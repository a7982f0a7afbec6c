#pragma once
// The whole engine: basis, pair queue, S-polynomial and remainder,
// interreduction and completion.

#include "groebner/basis.h"
#include "groebner/completion.h"
#include "groebner/interreduction.h"
#include "groebner/pairs.h"
#include "groebner/remainder.h"
