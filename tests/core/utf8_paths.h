// Paths for UTF-8 names, the way the programs hold every name: the
// library's narrow path strings are in the ANSI code page on Windows.
#pragma once
#include <filesystem>
#include <string>

inline std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string NameOf(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// A folder name in scripts that no ANSI code page spells together:
// Cyrillic, a CJK character and one beyond the 16-bit range.
constexpr char kFolderInManyScripts[] = "\xd0\xb4\xd0\xb5\xd0\xbc\xd0\xbe \xe5\x85\x89 \xf0\x9f\x8c\x88";
