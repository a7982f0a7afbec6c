// The diagnostic format: position, message, the line and a caret.

#include "text/input_error.h"

#include <gtest/gtest.h>

namespace groebner {
namespace {

TEST(Diagnostic, ShowsTheLineWithACaretUnderTheColumn) {
    EXPECT_EQ(formatDiagnostic("input", InputError(7, 3, "3 x", "expected '+' or '-'")),
              "input:7:3: error: expected '+' or '-'\n"
              "3 x\n"
              "  ^\n");
}

TEST(Diagnostic, KeepsTabsBeforeTheCaretAndPointsPastTheEnd) {
    EXPECT_EQ(formatDiagnostic("input", InputError(2, 4, "\tx-", "m")),
              "input:2:4: error: m\n"
              "\tx-\n"
              "\t  ^\n");
    EXPECT_EQ(formatDiagnostic("input", InputError(1, 4, "x +", "m")),
              "input:1:4: error: m\n"
              "x +\n"
              "   ^\n");
}

TEST(Diagnostic, NamesOnlyTheFileWhenNoLineApplies) {
    EXPECT_EQ(formatDiagnostic("input", InputError("expected 2 polynomial lines, found 1")),
              "input: error: expected 2 polynomial lines, found 1\n");
}

}  // namespace
}  // namespace groebner
