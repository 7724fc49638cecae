// Starts a program the way a GUI program is started on Windows, for the
// tests of where its texts go, and reports what it showed:
//
//   lightsource-start-child console PROGRAM [ARGUMENT...]
//     From a console, as cmd starts it: this program makes a console of its
//     own and starts PROGRAM detached from it, with no standard handles.
//     Once PROGRAM has ended it prints the console's text, line by line.
//   lightsource-start-child desktop PROGRAM [ARGUMENT...]
//     From the desktop: no console anywhere and no standard handles. It
//     prints the caption and the text of the first window PROGRAM shows (a
//     message box, say) and closes that window with OK.
//
// Either way the last line is "exit N", PROGRAM's exit code. The report
// goes to this program's own standard output, the one it was started with.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE g_report = nullptr;

void Report(const std::string& text) {
  DWORD written = 0;
  WriteFile(g_report, text.data(), DWORD(text.size()), &written, nullptr);
}

// The arguments as one command line; each is quoted, none holds a quote.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 2; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += '"';
    line += argv[i];
    line += '"';
  }
  return line;
}

// The console's text up to the cursor's row, each row without its
// trailing blanks.
void ReportConsole() {
  HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
    Report("no console to read\n");
    return;
  }
  std::string row(size_t(info.dwSize.X), ' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterA(console, &row[0], DWORD(row.size()), COORD{0, y}, &read);
    std::string line = row.substr(0, read);
    line.erase(line.find_last_not_of(' ') + 1);
    Report(line + "\n");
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
  char kind[64] = {};
  char text[4096] = {};
  GetClassNameA(child, kind, sizeof kind);
  GetWindowTextA(child, text, sizeof text);
  if (lstrcmpiA(kind, "Static") == 0 && text[0] != 0) {
    Report(std::string("text:\n") + text + "\n-- end of text\n");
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
  char caption[256] = {};
  GetWindowTextA(search.found, caption, sizeof caption);
  Report(std::string("caption: ") + caption + "\n");
  EnumChildWindows(search.found, ReportText, 0);
  PostMessageA(search.found, WM_COMMAND, IDOK, 0);
}

}  // namespace

int main(int argc, char** argv) {
  g_report = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::string how = argc > 2 ? argv[1] : "";
  if (how != "console" && how != "desktop") {
    std::fprintf(stderr, "usage: lightsource-start-child console|desktop PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  FreeConsole();
  if (how == "console") {
    if (!AllocConsole()) {
      std::fprintf(stderr, "lightsource-start-child: no console (%lu)\n", GetLastError());
      return 1;
    }
    // Wide enough that no line of the program's wraps.
    SetConsoleScreenBufferSize(GetStdHandle(STD_OUTPUT_HANDLE), COORD{200, 300});
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // all three null
  PROCESS_INFORMATION child = {};
  std::string line = CommandLine(argc, argv);
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      nullptr, &startup, &child)) {
    std::fprintf(stderr, "lightsource-start-child: %s cannot be started (%lu)\n", argv[2],
                 GetLastError());
    return 1;
  }
  if (how == "desktop") ReportWindow(child);
  WaitForSingleObject(child.hProcess, INFINITE);
  if (how == "console") ReportConsole();
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  Report("exit " + std::to_string(code) + "\n");
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return 0;
}
