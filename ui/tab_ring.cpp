#include "ui/tab_ring.h"

#include <algorithm>

namespace zendrel {

std::string_view nextInTabOrder(std::span<const std::string_view> order, std::string_view current,
                                bool forward) {
  if (order.empty()) return {};
  const auto found = std::find(order.begin(), order.end(), current);
  const std::size_t count = order.size();
  if (found == order.end()) return forward ? order.front() : order.back();
  const auto at = static_cast<std::size_t>(found - order.begin());
  return order[(at + (forward ? 1 : count - 1)) % count];
}

}  // namespace zendrel
