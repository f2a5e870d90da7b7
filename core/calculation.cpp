#include "core/calculation.h"

#include "core/text_to_number.h"

namespace zendrel {

std::optional<Operator> operatorAtIndex(int index) {
  if (index < 0 || index > 3) return std::nullopt;
  return static_cast<Operator>(index);
}

double calculateFromTexts(Operator op, std::string_view first, std::string_view second) {
  const double x = textToNumber(first);
  const double y = textToNumber(second);
  return applyOperator(op, x, y);
}

}  // namespace zendrel
