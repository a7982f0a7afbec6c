/*
 * Answers whether a word is taken in one of three other languages by looking it up in a table
 * fixed at compile time. Each of the three functions is a binary search over its own sorted array,
 * so a lookup copies nothing and changes no state. The search is right only while the arrays stay
 * sorted, which the compiler checks below. The comparison covers the whole word and respects case,
 * so a caller passes the name exactly as it would be written out.
 */
#include "text/foreign_names.h"

#include <algorithm>
#include <array>

namespace groebner {

namespace {

// Each list sorted, for a binary search; a test compares the first two with
// what the installed Singular and Macaulay2 report.
constexpr std::array singularNames = std::to_array<std::string_view>({
    "ASSUME", "ERROR", "Float", "GCD", "IN", "LIB", "NF", "QQ", "RETURN", "Standard", "TRACE",
    "Top", "ZZ", "alias", "align", "and", "apply", "attrib", "bareiss", "basering", "betti",
    "bigint", "bigintmat", "bracket", "branchTo", "break", "breakpoint", "char", "char_series",
    "charstr", "chinrem", "cleardenom", "close", "coef", "coeffs", "continue", "contract",
    "convhull", "create_ring", "cring", "crossprod", "datetime", "dbprint", "def", "defined",
    "deg", "degBound", "degree", "delete", "denominator", "det", "diff", "dim", "div",
    "division", "dump", "echo", "eliminate", "else", "envelope", "eval", "example", "execute",
    "exit", "export", "exportto", "extgcd", "facstd", "factmodd", "factorize", "farey", "fetch",
    "fglm", "fglmquot", "find", "finduni", "for", "forif", "fprintf", "freemodule", "fres",
    "frwalk", "gcd", "gen", "getdump", "groebner", "help", "highcorner", "hilb", "hilbRing",
    "homog", "hres", "ideal", "if", "imap", "impart", "importfrom", "indepSet", "insert", "int",
    "interpolation", "interred", "intersect", "intmat", "intvec", "jacob", "janet", "jet",
    "kbase", "keepring", "kernel", "kill", "killattrib", "koszul", "kres", "laguerre", "lead",
    "leadcoef", "leadexp", "leadmonom", "lift", "liftstd", "link", "list", "listvar", "load",
    "lres", "ludecomp", "luinverse", "lusolve", "map", "matrix", "max", "maxideal", "memory",
    "min", "minbase", "minor", "minpoly", "minres", "mod", "module", "modulo", "monitor",
    "monomial", "mpresmat", "mres", "mstd", "mult", "multBound", "multiplicity", "nameof",
    "names", "nc_algebra", "ncalgebra", "ncols", "newline", "newstruct", "noether", "not",
    "npars", "nres", "nrows", "number", "numerator", "nvars", "open", "oppose", "opposite",
    "option", "or", "ord", "ordstr", "package", "pagewidth", "par", "par2varRing", "parameter",
    "pardeg", "parstr", "pause", "poly", "polyBucket", "preimage", "prime", "primefactors",
    "print", "printf", "printlevel", "proc", "prune", "pyobject", "qhweight", "qrds", "qring",
    "qslimgb", "quit", "quot", "quote", "quotient", "quotient1", "quotient2", "quotient3",
    "quotient4", "quotient5", "quotientList", "random", "rank", "read", "reduce", "regularity",
    "repart", "res", "reservedName", "reservedNameList", "resolution", "restart", "resultant",
    "return", "rightstd", "ring", "ring_list", "ringlist", "rtimer", "rvar", "sba", "setring",
    "short", "simplex", "simplify", "size", "slimgb", "smatrix", "sortvec", "sprintf",
    "sqrfree", "sres", "status", "std", "stdfglm", "stdhilb", "string", "subst", "system",
    "syz", "tensor", "test", "timer", "trace", "transpose", "twostd", "type", "typeof",
    "univariate", "uressolve", "vandermonde", "var", "variables", "varstr", "vdim", "vector",
    "verbose", "voice", "waitall", "waitfirst", "wedge", "weight", "weightKB", "while",
    "whileif", "write",
});

// The order is by character code, not alphabetical: capitals come before small letters, so "SPACE"
// stands first and a new word with a capital goes to the front. The type std::string_view is named
// explicitly so that the elements compare as text, not as pointers.
constexpr std::array macaulay2Keywords = std::to_array<std::string_view>({
    "SPACE", "and", "break", "catch", "continue", "do", "elapsedTime", "elapsedTiming", "else",
    "for", "from", "global", "if", "in", "list", "local", "new", "not", "of", "or", "return",
    "shield", "step", "symbol", "then", "threadVariable", "throw", "time", "timing", "to",
    "try", "when", "while", "xor",
});

// As above, the words with a capital, "False" to "True", come before the others. Python tells
// "None" from "none", so only the first is listed.
constexpr std::array pythonKeywords = std::to_array<std::string_view>({
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class",
    "continue", "def", "del", "elif", "else", "except", "finally", "for", "from", "global",
    "if", "import", "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise", "return",
    "try", "while", "with", "yield",
});

// A binary search over an unsorted array would miss words without any sign of it. These checks
// turn a word inserted at the wrong place into a compile error. They accept a repeated word, which
// does no harm to the search.
static_assert(std::ranges::is_sorted(singularNames));
static_assert(std::ranges::is_sorted(macaulay2Keywords));
static_assert(std::ranges::is_sorted(pythonKeywords));

}  // namespace

// Case decides: "ring" is found and "Ring" is not. The empty name is in no list and gives false.
bool isSingularName(std::string_view name) {
    return std::ranges::binary_search(singularNames, name);
}

// A keyword inside a longer name does not count: "to" is found, "total" is not.
bool isMacaulay2Keyword(std::string_view name) {
    return std::ranges::binary_search(macaulay2Keywords, name);
}

// Takes the name as given, without trimming: "in" is found, "in " with a blank is not.
bool isPythonKeyword(std::string_view name) {
    return std::ranges::binary_search(pythonKeywords, name);
}

}  // namespace groebner
