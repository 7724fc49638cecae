// Starts a program the way Windows starts it, for the tests of where its
// texts go, and reports what it showed:
//
//   lightsource-start-child console PROGRAM [ARGUMENT...]
//     A GUI program from a console, as cmd starts it: this program makes a
//     console of its own and starts PROGRAM detached from it, with no
//     standard handles. Once PROGRAM has ended it prints the console's
//     text, line by line.
//   lightsource-start-child shared PROGRAM [ARGUMENT...]
//     A console program, as cmd runs it: on this program's new console,
//     whose text it prints once PROGRAM has ended.
//   lightsource-start-child desktop PROGRAM [ARGUMENT...]
//     From the desktop: no console anywhere and no standard handles. It
//     prints the caption and the text of the first window PROGRAM shows (a
//     message box, say) and closes that window with OK.
//
// Either way the last line is "exit N", PROGRAM's exit code. The report
// goes to this program's own standard output, the one it was started with,
// in UTF-8; the arguments are taken from the wide command line, so names in
// any script reach PROGRAM as they were given.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE g_report = nullptr;

std::string Utf8(const wchar_t* text, int length) {
  if (length == 0) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
  return out;
}

std::string Utf8(const wchar_t* text) { return Utf8(text, lstrlenW(text)); }

void Report(const std::string& text) {
  DWORD written = 0;
  WriteFile(g_report, text.data(), DWORD(text.size()), &written, nullptr);
}

// The arguments as one command line; each is quoted, none holds a quote.
std::wstring CommandLine(int argc, wchar_t** argv) {
  std::wstring line;
  for (int i = 2; i < argc; ++i) {
    if (!line.empty()) line += L' ';
    line += L'"';
    line += argv[i];
    line += L'"';
  }
  return line;
}

// The console's text up to the cursor's row, each row without its
// trailing blanks.
void ReportConsole() {
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
    Report("no console to read (" + std::to_string(GetLastError()) + ")\n");
    return;
  }
  std::wstring row(size_t(info.dwSize.X), L' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, &row[0], DWORD(row.size()), COORD{0, y}, &read);
    std::wstring line = row.substr(0, read);
    line.erase(line.find_last_not_of(L' ') + 1);
    Report(Utf8(line.c_str(), int(line.size())) + "\n");
  }
  CloseHandle(console);
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK TakeWindowOf(HWND window, LPARAM parameter) {
  Search* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK ReportText(HWND child, LPARAM) {
  wchar_t kind[64] = {};
  wchar_t text[4096] = {};
  GetClassNameW(child, kind, 64);
  GetWindowTextW(child, text, 4096);
  if (lstrcmpiW(kind, L"Static") == 0 && text[0] != 0) {
    Report("text:\n" + Utf8(text) + "\n-- end of text\n");
  }
  return TRUE;
}

// The first visible window of the process: its caption and static texts.
void ReportWindow(const PROCESS_INFORMATION& child) {
  Search search = {child.dwProcessId, nullptr};
  for (int tries = 0; tries < 400 && search.found == nullptr; ++tries) {
    if (WaitForSingleObject(child.hProcess, 50) == WAIT_OBJECT_0) break;
    EnumWindows(TakeWindowOf, reinterpret_cast<LPARAM>(&search));
  }
  if (search.found == nullptr) {
    Report("no window\n");
    return;
  }
  wchar_t caption[256] = {};
  GetWindowTextW(search.found, caption, 256);
  Report("caption: " + Utf8(caption) + "\n");
  EnumChildWindows(search.found, ReportText, 0);
  PostMessageW(search.found, WM_COMMAND, IDOK, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  g_report = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::wstring how = argc > 2 ? argv[1] : L"";
  if (how != L"console" && how != L"shared" && how != L"desktop") {
    std::fprintf(stderr, "usage: lightsource-start-child console|shared|desktop PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  FreeConsole();
  if (how != L"desktop") {
    if (!AllocConsole()) {
      std::fprintf(stderr, "lightsource-start-child: no console (%lu)\n", GetLastError());
      return 1;
    }
    // Wide enough that no line of the program's wraps.
    SetConsoleScreenBufferSize(GetStdHandle(STD_OUTPUT_HANDLE), COORD{200, 300});
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  DWORD flags = 0;
  if (how != L"shared") {
    startup.dwFlags = STARTF_USESTDHANDLES;  // all three null
    flags = DETACHED_PROCESS;
  }
  PROCESS_INFORMATION child = {};
  std::wstring line = CommandLine(argc, argv);
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &child)) {
    std::fprintf(stderr, "lightsource-start-child: %s cannot be started (%lu)\n", Utf8(argv[2]).c_str(),
                 GetLastError());
    return 1;
  }
  if (how == L"desktop") ReportWindow(child);
  WaitForSingleObject(child.hProcess, INFINITE);
  if (how != L"desktop") ReportConsole();
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  Report("exit " + std::to_string(code) + "\n");
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return 0;
}
