// What Windows reads from the programs' resources: the version information of zendrel.exe and
// zendrel-calc.exe as Explorer shows it, the icon's sizes, and what zendrel.exe's manifest gives
// its process (this test embeds the same resources): per-monitor DPI awareness v2 and the
// version 6 common controls.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#ifndef ZENDREL_PROGRAM
#error "ZENDREL_PROGRAM and ZENDREL_CALC name the two programs, ZENDREL_VERSION their version"
#endif

namespace {

// Under Wine a path from the build starts with "/", the root of the current drive Z:.
std::vector<unsigned char> versionBlock(const char* path) {
  const DWORD size = GetFileVersionInfoSizeA(path, nullptr);
  std::vector<unsigned char> block(size);
  if (size == 0 || !GetFileVersionInfoA(path, 0, size, block.data())) block.clear();
  return block;
}

std::wstring versionString(std::vector<unsigned char>& block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return L"";
  return static_cast<const wchar_t*>(value);
}

std::wstring wide(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

TEST(Win32Resources, BothProgramsCarryTheirVersionInformation) {
  struct Program {
    const char* path;
    const wchar_t* description;
    const wchar_t* originalName;
  };
  const Program programs[] = {
      {ZENDREL_PROGRAM, L"Zendrel 计算器", L"zendrel.exe"},
      {ZENDREL_CALC, L"Zendrel 命令行计算器", L"zendrel-calc.exe"},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.path);
    std::vector<unsigned char> block = versionBlock(program.path);
    ASSERT_FALSE(block.empty()) << "no version information";
    EXPECT_EQ(versionString(block, L"ProductName"), L"Zendrel");
    EXPECT_EQ(versionString(block, L"FileDescription"), program.description);
    EXPECT_EQ(versionString(block, L"OriginalFilename"), program.originalName);
    EXPECT_EQ(versionString(block, L"FileVersion"), wide(ZENDREL_VERSION));
    EXPECT_EQ(versionString(block, L"ProductVersion"), wide(ZENDREL_VERSION));
    EXPECT_EQ(versionString(block, L"LegalCopyright"),
              L"Copyright (c) 2026 The Zendrel developers");

    // The numeric version that the file's properties show beside the strings.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::wstring shown = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionMS));
    EXPECT_EQ(shown, wide(ZENDREL_VERSION));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The one translation names the block that holds the strings.
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
  }
}

// The icon group as the resource compiler stored it (GRPICONDIR and its entries).
#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width;  // 0 for 256
  BYTE height;
  BYTE colourCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(Win32Resources, TheIconHasEveryWindowsSizeBesideTheThreeFortyEightPixelImages) {
  HMODULE program = LoadLibraryExA(ZENDREL_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HRSRC group = FindResourceA(program, MAKEINTRESOURCEA(1), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* header = static_cast<const WORD*>(LockResource(LoadResource(program, group)));
  ASSERT_NE(header, nullptr);
  const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 3);
  std::vector<std::pair<int, int>> sizeAndBits;
  for (int i = 0; i < header[2]; ++i) {
    sizeAndBits.emplace_back(entries[i].width == 0 ? 256 : entries[i].width, entries[i].bitCount);
    EXPECT_EQ(entries[i].width, entries[i].height);
  }
  const std::vector<std::pair<int, int>> expected = {{48, 4},  {48, 8},  {48, 32}, {16, 32},
                                                     {24, 32}, {32, 32}, {256, 32}};
  EXPECT_EQ(sizeAndBits, expected);

  // Windows' own choice for each size is the rendition of exactly that size.
  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const int id = LookupIconIdFromDirectoryEx(
        reinterpret_cast<BYTE*>(const_cast<WORD*>(header)), TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceA(program, MAKEINTRESOURCEA(id), RT_ICON);
    ASSERT_NE(image, nullptr);
    HICON icon = CreateIconFromResourceEx(
        static_cast<BYTE*>(LockResource(LoadResource(program, image))),
        SizeofResource(program, image), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  FreeLibrary(program);
}

TEST(Win32Resources, TheManifestMakesTheProcessPerMonitorAwareWithCommonControlsSix) {
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);

  // The manifest's dependency redirects comctl32.dll to version 6 in the process's activation
  // context.
  ACTCTX_SECTION_KEYED_DATA redirection{};
  redirection.cbSize = sizeof redirection;
  ASSERT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                       L"comctl32.dll", &redirection));
  HANDLE context = redirection.hActCtx;
  std::vector<unsigned char> buffer(4096);
  SIZE_T needed = 0;
  ASSERT_TRUE(QueryActCtxW(0, context, &redirection.ulAssemblyRosterIndex,
                           AssemblyDetailedInformationInActivationContext, buffer.data(),
                           buffer.size(), &needed));
  const auto& assembly =
      *reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
  const std::wstring identity = assembly.lpAssemblyEncodedAssemblyIdentity;
  EXPECT_NE(identity.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos) << identity;
  EXPECT_NE(identity.find(L"version=\"6."), std::wstring::npos) << identity;
}

}  // namespace
