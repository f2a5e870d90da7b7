#pragma once
// Focus movement round the Tab order: Tab goes to the next control, from the last back to the
// first; Shift+Tab to the previous one, from the first to the last. From a control outside the
// order (or none), Tab goes to the first and Shift+Tab to the last.

#include <span>
#include <string_view>

namespace zendrel {

// Empty when the order is.
std::string_view nextInTabOrder(std::span<const std::string_view> order, std::string_view current,
                                bool forward);

}  // namespace zendrel
