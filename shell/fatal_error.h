#pragma once
// fatalError: the one way an unrecoverable failure is reported. Shows a single modal box
// captioned "错误" with an error icon and one OK button (standard error where no box can be
// shown); once it is dismissed the exit hook is forgotten without being called and the process
// ends at once with exit status -1.

#include <string>
#include <string_view>

#include "core/text.h"

namespace zendrel {

// Messages of the shell's failures, as UTF-8 source text.
inline constexpr std::string_view kDescriptionsUnreadable = "载入窗口模板数据段出错!";
inline constexpr std::string_view kWindowNotCreated = "载入启动窗口失败";

inline constexpr std::u16string_view kFatalErrorCaption = u"错误";

// `message` is in code page 936 and ends at its first zero byte.
[[noreturn]] void fatalError(const Text& message);
[[noreturn]] void fatalError(std::string_view utf8Message);

// The box's text: "运行时出错!\r\n\r\n", then "错误信息：", the message and "\r\n" unless the
// message is empty.
std::u16string fatalErrorText(std::u16string_view message);

}  // namespace zendrel
