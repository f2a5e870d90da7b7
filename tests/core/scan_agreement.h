#pragma once
// The one comparison of the fast scan record with the model's, for the model test and the
// fuzzer alike: every field, digitExponent exactly (both count every digit they do not store).

#include <string>

#include "core/internal/text_to_number_stages.h"
#include "tests/core/text_to_number_model.h"

namespace zendrel::testing {

// A scan record as text: the sign, sawDigit, the stored digits, digitExponent and the explicit
// exponent with its sign.
template <class Record>
std::string describeScan(const Record& scan) {
  std::string digits;
  for (int i = 0; i < scan.digitCount; ++i)
    digits += static_cast<char>('0' + scan.digits[static_cast<std::size_t>(i)]);
  return std::string(scan.negative ? "-" : "+") + (scan.sawDigit ? " number" : " none") +
         " digits " + digits + " digitExponent " + std::to_string(scan.digitExponent) +
         " exponent " + (scan.exponentNegative ? "-" : "+") + std::to_string(scan.exponentValue);
}

// Empty when the fast record and the model's agree in every field; otherwise both records.
inline std::string scanDisagreement(const detail::DecimalScan& fast, const model::Scan& plain) {
  const std::string fastRecord = describeScan(fast), modelRecord = describeScan(plain);
  if (fastRecord == modelRecord) return {};
  return "fast " + fastRecord + ", model " + modelRecord;
}

}  // namespace zendrel::testing
