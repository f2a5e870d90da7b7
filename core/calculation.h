#pragma once
// The calculation itself, from two operand texts and an operator to the result: the first text
// is read completely before the second, both as textToNumber reads them, then combined by the
// extended arithmetic. The window's calculate and zendrel-calc both answer through this one
// entry, so a typed request gives the same double in either.

#include <optional>
#include <string_view>

#include "core/extended_arithmetic.h"

namespace zendrel {

// The operator of a drop-down index: 0 "+", 1 "-", 2 "*", 3 "/"; nullopt for any other index,
// -1 (nothing chosen) included.
std::optional<Operator> operatorAtIndex(int index);

// Texts are code page 936 and end at their first zero byte.
double calculateFromTexts(Operator op, std::string_view first, std::string_view second);

}  // namespace zendrel
