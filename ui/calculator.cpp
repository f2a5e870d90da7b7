#include "ui/calculator.h"

#include "core/calculation.h"
#include "core/number_to_text.h"

namespace zendrel {

void calculate(CalculatorView& view) {
  const std::optional<Operator> op = operatorAtIndex(view.getCurrentSelection(control::kOperatorList));
  if (!op) return;
  // The first box is read before the second. Both are read before either is converted, which
  // gives the same as converting each as it is read: the conversion has no side effects and
  // nothing changes a box while calculate runs.
  const Text first = view.getText(control::kFirstOperand);
  const Text second = view.getText(control::kSecondOperand);
  view.setText(control::kResult, numberToText(calculateFromTexts(*op, first, second)));
}

void onResultButtonClick(CalculatorView& view) { calculate(view); }

void onSecondOperandKeyDown(CalculatorView& view, int keyCode, int /*shiftState*/) {
  if (keyCode == kEnterKeyCode) calculate(view);
}

}  // namespace zendrel
