#pragma once
// The window operations that the calculator uses, checked: an access while the window does
// not exist, or to a control the window lacks, is an unrecoverable failure reported with
// "指定窗口尚未载入"; the failure routine does not return in the program.

#include <optional>
#include <string_view>

#include "core/text.h"
#include "ui/calculator.h"

namespace zendrel {

// What a toolkit's window offers: each operation gives nullopt (or false) when `control` is
// not a control of the right kind.
class WindowControls {
 public:
  virtual std::optional<int> currentSelection(std::string_view control) const = 0;
  virtual std::optional<Text> text(std::string_view control) const = 0;
  virtual bool replaceText(std::string_view control, const Text& text) = 0;

 protected:
  ~WindowControls() = default;
};

// Reports an unrecoverable failure; the message is in code page 936.
using WindowFailure = void (*)(const Text& message);

// The message, as UTF-8 source text.
inline constexpr std::string_view kWindowNotLoaded = "指定窗口尚未载入";

class WindowAccess : public CalculatorView {
 public:
  WindowAccess(WindowControls* window, WindowFailure failure) : window_(window), failure_(failure) {}

  // The window is gone: every later access is a failure. Its destructor calls this.
  void detach() { window_ = nullptr; }

  int getCurrentSelection(std::string_view control) override;
  Text getText(std::string_view control) override;
  void setText(std::string_view control, const Text& text) override;

 private:
  void fail();

  WindowControls* window_;
  WindowFailure failure_;
};

}  // namespace zendrel
