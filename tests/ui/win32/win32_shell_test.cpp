// The shell on the Win32 toolkit, watched from outside: each unrecoverable failure shows one
// message box captioned "错误" with the error icon, one OK button and the exact text, then the
// process ends with status -1 without the exit hook; a closed window ends the loop, runs the
// exit hook once and exits with 0, the program's directory being the working directory.

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/shell/fault_scenarios.h"
#include "tests/support/hex.h"

#ifndef ZENDREL_FAULT_HELPER
#error "ZENDREL_FAULT_HELPER names the helper executable"
#endif

namespace {

using zendrel::FaultScenario;
using zendrel::kFaultScenarios;

struct Outcome {
  int status = -1;
  std::string out;
};

// A cross build run under Wine names the helper by its Unix path; Wine's drive Z: is the Unix
// root.
std::wstring windowsPath(const std::string& path) {
  std::wstring wide = path.empty() || path[0] != '/' ? L"" : L"Z:";
  for (char c : path)
    wide += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

Outcome runHelper(const std::string& scenario) {
  const std::string outPath = ::testing::TempDir() + "win32-shell-" + scenario + ".txt";
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE out = CreateFileW(windowsPath(outPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::wstring commandLine = L"\"" + windowsPath(ZENDREL_FAULT_HELPER) + L"\" " +
                             std::wstring(scenario.begin(), scenario.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  Outcome outcome;
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(out);
  EXPECT_TRUE(started);
  if (!started) return outcome;
  // A box nobody dismisses would hang the test instead of failing it.
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    ADD_FAILURE() << "the helper did not end";
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  outcome.status = static_cast<int>(status);
  std::ifstream in(outPath, std::ios::binary);
  outcome.out.assign(std::istreambuf_iterator<char>(in), {});
  DeleteFileW(windowsPath(outPath).c_str());
  return outcome;
}

using zendrel::testing::hexBytes;

std::string boxLine(const std::string& message) {
  return "box caption=" + hexBytes("错误") + " icon=error buttons=OK; text=" +
         hexBytes("运行时出错!\r\n\r\n错误信息：" + message + "\r\n") +
         "\n";
}


class Win32FatalErrorBox : public ::testing::TestWithParam<FaultScenario> {};

TEST_P(Win32FatalErrorBox, ShowsOneErrorBoxThenExitsWithMinusOneWithoutTheExitHook) {
  const Outcome outcome = runHelper(GetParam().scenario);
  EXPECT_EQ(outcome.out, boxLine(GetParam().message));
  EXPECT_EQ(outcome.status, -1);
}

INSTANTIATE_TEST_SUITE_P(Failures, Win32FatalErrorBox,
                         ::testing::ValuesIn(kFaultScenarios),
                         [](const auto& info) { return std::string(info.param.scenario); });

TEST(Win32ShellEnd, ClosingTheWindowEndsTheLoopRunsTheExitHookOnceAndExitsWithZero) {
  const Outcome outcome = runHelper("normal");
  std::string directory = ZENDREL_FAULT_HELPER;
  directory.erase(directory.find_last_of('/'));
  const std::wstring expected = windowsPath(directory);
  EXPECT_EQ(outcome.out, "cwd=" + hexBytes(std::string(expected.begin(), expected.end())) +
                             "\nloop ended\nexit hook called\n");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
