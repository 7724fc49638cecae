#include "host/screenshot.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/folder_names.h"
#include "platform/file_replace.h"
#include "platform/printable_name.h"
#include "platform/stream_text.h"
#include "platform/win32.h"
#include "raster/screen_png.h"

std::atomic<int32_t> g_screenshotAsked{0};

namespace {

// The demo's temporaries are named after it (platform/temporary_names.h).
const char kProgram[] = "lightsource";

// How long the end of the program waits for a writer still at work: for
// the file (encoding one frame and writing it, a few milliseconds on an
// idle machine, far more on one that is busy or under a sanitizer), then
// for the line naming it (which a pipe nobody reads can hold for ever).
// Together they stay inside the second within which Escape or a stop
// signal ends the program.
constexpr DWORD kFileGraceMs = 800;
constexpr DWORD kNameGraceMs = 100;
constexpr DWORD kWriterLookMs = 5;

// The copy the writer encodes: set aside with the program, so taking a
// screenshot allocates nothing on the worker. A writer left running at the
// end still finds it, as it lives as long as the process.
ScreenFrame g_shotFrame;
uint32_t g_shotFirst = 0;
uint32_t g_shotSecond = 0;
// What a writer is doing: from its start until it has done everything but
// return it is busy, first with the file, then with the line naming it.
constexpr int32_t kWriterIdle = 0;
constexpr int32_t kWriterOnFile = 1;
constexpr int32_t kWriterOnName = 2;
std::atomic<int32_t> g_writerBusy{kWriterIdle};
// The writer's thread; touched by the worker, and by the destroy sequence
// once the worker has ended.
HANDLE g_writerThread = nullptr;
// 1 while the names go to standard output: once its reader has gone they
// are no longer written. Touched by the writers only, one at a time.
int g_printingNames = 1;
// The folder this run has cleared of temporaries that a killed run left;
// touched by the writers only. Plain bytes: a writer left running at the end
// must find nothing the process takes down before it.
char g_sweptFolder[1024] = "";

#ifdef _WIN32
const char kFolderSeparator = '\\';
#else
const char kFolderSeparator = '/';
#endif

// Writes the line to the descriptor with the system's own call, never
// through a stream's buffer or lock: a writer left waiting on a full pipe
// then holds nothing the rest of the program needs. 0 when the stream
// cannot take it (closed, or its reader gone).
int WriteLine(int fd, const std::string& line) { return WriteDescriptorText(fd, line.data(), line.size()); }

void Report(const std::string& name, const std::string& reason) {
  WriteLine(2, "lightsource: " + PrintableName(name) + ": " + reason + "\n");
}

void WriteShot() {
  char name[kScreenshotNameSize];
  ScreenshotFileName(g_shotFirst, g_shotSecond, name, sizeof name);
  std::string folder = WorkingFolder();
  if (folder.empty()) {
    Report(name, "the working folder is unknown");
    return;
  }
  if (folder != g_sweptFolder) {
    RemoveStaleTemporaries(kProgram, folder);
    std::snprintf(g_sweptFolder, sizeof g_sweptFolder, "%s", folder.c_str());
  }
  std::string target = folder;
  if (target.back() != kFolderSeparator && target.back() != '/') target += kFolderSeparator;
  target += name;
  std::vector<uint8_t> png;
  if (!EncodeScreenPng(g_shotFrame, kPngCompressionFast, &png)) {
    Report(target, "cannot be encoded: out of memory");
    return;
  }
  // Anything but a regular file at the name (a link included) is refused:
  // the screenshot never writes through a name someone else planted.
  std::string error;
  if (!ReplaceFileWith(kProgram, target, kRefuseLinks, png.data(), png.size(), &error)) {
    Report(target, error);
    return;
  }
  g_writerBusy.store(kWriterOnName);
  if (g_printingNames && !WriteLine(1, PrintableName(target) + "\n")) g_printingNames = 0;
}

DWORD WINAPI WriterMain(LPVOID) {
  // No exception may leave the thread: a failed allocation of the path is
  // one more failure to report.
  try {
    WriteShot();
  } catch (...) {
    WriteLine(2, "lightsource: out of memory writing the screenshot\n");
  }
  g_writerBusy.store(kWriterIdle);
  return 0;
}

void LetWriterGo() {
  if (g_writerThread == nullptr) return;
  WaitForSingleObject(g_writerThread, INFINITE);
  CloseHandle(g_writerThread);
  g_writerThread = nullptr;
}

}  // namespace

void ScreenshotFileName(uint32_t first, uint32_t second, char* name, int size) {
  std::snprintf(name, size_t(size), "lightsource-%lu-%lu.png", static_cast<unsigned long>(first),
                static_cast<unsigned long>(second));
}

void TakeScreenshotIfAsked(const ScreenFrame& frame, uint32_t first, uint32_t second) {
  // While a writer is busy the press stays noted; taking it clears it in
  // one step, so a press that comes meanwhile asks for the next frame.
  if (g_writerBusy.load() != kWriterIdle || g_screenshotAsked.exchange(0) == 0) return;
  // The last writer has done its work; its thread is about to return.
  LetWriterGo();
  std::memcpy(g_shotFrame.pixels, frame.pixels, sizeof g_shotFrame.pixels);
  g_shotFirst = first;
  g_shotSecond = second;
  g_writerBusy.store(kWriterOnFile);
  DWORD id = 0;
  g_writerThread = CreateThread(nullptr, 0, WriterMain, nullptr, 0, &id);
  if (g_writerThread == nullptr) {
    g_writerBusy.store(kWriterIdle);
    WriteLine(2, "lightsource: no thread for writing the screenshot\n");
  }
}

int ScreenshotWriterBusy() { return g_writerBusy.load() != kWriterIdle ? 1 : 0; }

namespace {

// Waits at most limit ms while the writer is at stage.
void WaitWhileWriterOn(int32_t stage, DWORD limit) {
  for (DWORD waited = 0; g_writerBusy.load() == stage && waited < limit; waited += kWriterLookMs) {
    Sleep(kWriterLookMs);
  }
}

}  // namespace

void FinishScreenshot() {
  WaitWhileWriterOn(kWriterOnFile, kFileGraceMs);
  WaitWhileWriterOn(kWriterOnName, kNameGraceMs);
  if (g_writerBusy.load() == kWriterIdle) {
    LetWriterGo();
  } else if (g_writerThread != nullptr) {
    // Still held up by the system (a stalled disk, a standard output that
    // nobody reads): it is let go, and ends with the process. It touches
    // nothing that is released.
    CloseHandle(g_writerThread);
    g_writerThread = nullptr;
  }
  g_screenshotAsked.store(0);
}
