#pragma once
// The unrecoverable failures that a window access reports, recorded instead of ending the test.

#include <vector>

#include "core/text.h"

namespace zendrel {

inline std::vector<Text> windowFailures;
inline void recordWindowFailure(const Text& message) { windowFailures.push_back(message); }

// "指定窗口尚未载入" in code page 936.
inline const Text kWindowNotLoadedText =
    "\xD6\xB8\xB6\xA8\xB4\xB0\xBF\xDA\xC9\xD0\xCE\xB4\xD4\xD8\xC8\xEB";

}  // namespace zendrel
