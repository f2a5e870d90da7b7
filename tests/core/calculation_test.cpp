// The calculation from two operand texts and an operator, as the window and zendrel-calc both
// answer it: known requests and their result texts, the operator of each drop-down index.

#include "core/calculation.h"

#include <gtest/gtest.h>

#include "core/number_to_text.h"

namespace zendrel {
namespace {

TEST(CalculateFromTexts, GivesTheResultOfEachKnownRequest) {
  const struct {
    const char* x;
    Operator op;
    const char* y;
    const char* result;
  } rows[] = {
      {"1", Operator::Add, "2", "3"},
      {"0.1", Operator::Add, "0.2", "0.3"},
      {"7", Operator::Subtract, "2", "5"},
      {"", Operator::Subtract, "5", "-5"},  // an empty text counts as 0
      {"6", Operator::Multiply, "7", "42"},
      {"1", Operator::Divide, "4", "0.25"},
      {"0.043", Operator::Multiply, "6.9", "0.2967"},  // the nearest double's neighbour, same text
      {"0.27", Operator::Divide, "3.09", "0.0873786407767"},
      {"1", Operator::Divide, "0", "1.#INF"},
      {"-1", Operator::Divide, "0", "-1.#INF"},
      {"1", Operator::Divide, "-0", "-1.#INF"},
      {"0", Operator::Divide, "0", "-1.#IND"},
      {"5", Operator::Subtract, "5", "0"},
      {"-0", Operator::Multiply, "5", "0"},
      {"1e308", Operator::Multiply, "10", "1.#INF"},
      {"1e400", Operator::Subtract, "1e400", "-1.#IND"},
      {"1e400", Operator::Add, "1", "1.#INF"},
      {"\xA3\xB1\xA3\xB2" "abc", Operator::Multiply, "2", "24"},  // full-width 12, then letters
      {"abc", Operator::Add, "xyz", "0"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(numberToText(calculateFromTexts(r.op, r.x, r.y)), r.result)
        << r.x << " op " << static_cast<int>(r.op) << " " << r.y;
  }
}

TEST(CalculateFromTexts, TheFirstTextIsTheLeftOperand) {
  EXPECT_EQ(calculateFromTexts(Operator::Subtract, "1", "3"), -2.0);
  EXPECT_EQ(calculateFromTexts(Operator::Divide, "1", "4"), 0.25);
}

TEST(OperatorAtIndex, OnlyTheFourEntriesHaveAnOperator) {
  EXPECT_EQ(operatorAtIndex(0), Operator::Add);
  EXPECT_EQ(operatorAtIndex(1), Operator::Subtract);
  EXPECT_EQ(operatorAtIndex(2), Operator::Multiply);
  EXPECT_EQ(operatorAtIndex(3), Operator::Divide);
  for (int index : {-1, -2, 4, 1000}) EXPECT_FALSE(operatorAtIndex(index)) << index;
}

}  // namespace
}  // namespace zendrel
