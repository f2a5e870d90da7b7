#include "ui/window_access.h"

#include "codepage/code_page_936.h"

namespace zendrel {

void WindowAccess::fail() { failure_(utf8ToCodePage936(kWindowNotLoaded)); }

int WindowAccess::getCurrentSelection(std::string_view control) {
  const std::optional<int> index =
      window_ != nullptr ? window_->currentSelection(control) : std::nullopt;
  if (!index) {
    fail();
    return -1;
  }
  return *index;
}

Text WindowAccess::getText(std::string_view control) {
  std::optional<Text> text = window_ != nullptr ? window_->text(control) : std::nullopt;
  if (!text) {
    fail();
    return Text();
  }
  return *std::move(text);
}

void WindowAccess::setText(std::string_view control, const Text& text) {
  if (window_ == nullptr || !window_->replaceText(control, text)) fail();
}

}  // namespace zendrel
