// Reports what the system reads from the programs' resources, for
// check_resources.py: for each program named, its version information as
// the version library gives it and the bytes of its manifest 1; then for
// itself (it carries the programs' manifest) what the system made of that
// manifest: the DPI awareness and the code page of the A calls.
//
//   lightsource-resource-report PROGRAM.exe...
//
// Lines of "key: value"; the manifest as "manifest: N bytes" followed by
// its bytes in hexadecimal on one line; string 1 (the name the Windows
// settings list a screensaver under) and whether dialog 104 is there.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void ReportVersion(const char* program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(program, &ignored);
  std::vector<char> block(size);
  if (size == 0 || !GetFileVersionInfoA(program, 0, size, block.data())) {
    std::printf("version information: none (%lu)\n", GetLastError());
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
    std::printf("fixed file version: %lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16,
                fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
                fixed->dwFileVersionLS & 0xFFFF);
    std::printf("fixed product version: %lu.%lu.%lu.%lu\n", fixed->dwProductVersionMS >> 16,
                fixed->dwProductVersionMS & 0xFFFF, fixed->dwProductVersionLS >> 16,
                fixed->dwProductVersionLS & 0xFFFF);
  }
  WORD* translation = nullptr;
  if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                     reinterpret_cast<void**>(&translation), &length) && length >= 4) {
    std::printf("translation: %04x %u\n", translation[0], translation[1]);
  }
  for (const char* name : {"ProductName", "ProductVersion", "FileDescription", "FileVersion",
                           "InternalName", "OriginalFilename", "LegalCopyright"}) {
    char* value = nullptr;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) &&
        value != nullptr) {
      std::printf("%s: %s\n", name, value);
    }
  }
}

void ReportManifest(const char* program) {
  HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HRSRC found = module ? FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const unsigned char* bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  if (bytes == nullptr) {
    std::printf("manifest: none\n");
  } else {
    const DWORD size = SizeofResource(module, found);
    std::printf("manifest: %lu bytes\n", size);
    for (DWORD i = 0; i < size; ++i) std::printf("%02x", bytes[i]);
    std::printf("\n");
  }
  if (module) FreeLibrary(module);
}

void ReportScreensaverResources(const char* program) {
  HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  char name[256] = {};
  if (module != nullptr && LoadStringA(module, 1, name, sizeof name) > 0) {
    std::printf("string 1: %s\n", name);
  } else {
    std::printf("string 1: none\n");
  }
  const bool dialog = module != nullptr && FindResourceA(module, MAKEINTRESOURCEA(104), RT_DIALOG) != nullptr;
  std::printf("dialog 104: %s\n", dialog ? "yes" : "no");
  if (module) FreeLibrary(module);
}

// The DPI awareness of this thread, by the calls of Windows 10 (named
// at run time, as the program itself never calls them).
void ReportDpiAwareness() {
  typedef void* Context;
  HMODULE user32 = LoadLibraryA("user32.dll");
  auto get = reinterpret_cast<Context(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto equal = reinterpret_cast<BOOL(WINAPI*)(Context, Context)>(
      reinterpret_cast<void*>(GetProcAddress(user32, "AreDpiAwarenessContextsEqual")));
  if (get == nullptr || equal == nullptr) {
    std::printf("dpi awareness: not reported by this system\n");
    return;
  }
  // The documented pseudo handles -1 to -4.
  const struct {
    intptr_t context;
    const char* name;
  } known[] = {{-1, "unaware"}, {-2, "system"}, {-3, "per monitor"}, {-4, "per monitor v2"}};
  const Context mine = get();
  for (const auto& k : known) {
    if (equal(mine, reinterpret_cast<Context>(k.context))) {
      std::printf("dpi awareness: %s\n", k.name);
      return;
    }
  }
  std::printf("dpi awareness: unknown\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::printf("program: %s\n", argv[i]);
    ReportVersion(argv[i]);
    ReportManifest(argv[i]);
    ReportScreensaverResources(argv[i]);
  }
  std::printf("this program:\n");
  ReportDpiAwareness();
  std::printf("code page: %u\n", GetACP());
  return 0;
}
