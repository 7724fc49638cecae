/*
 * Draws a run's frames in several processes, each the tool's own program started again with one
 * argument and two pipes. StartFrameWorkers starts them, then sends each a StartMessage through
 * its standard input and closes that pipe. In the new process RunAsFrameWorker recognises the
 * argument and RunWorker reads the message to its end, compares the logo and sends frames through
 * standard output. ReceiveFrame reads them back from the worker whose turn it is, and
 * EndFrameWorkers kills the workers and waits for them. The tool's side shares g_workers,
 * g_workerCount and g_workerArgs, so starting comes before receiving, and ending comes last.
 */
#include "tools/frame_workers.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "effect/effect_setup.h"
#include "tools/frame_times.h"
#include "tools/frame_worker_records.h"
#include "tools/stop_signals.h"

namespace {

// The one argument a worker is started with; the tool sends it the rest
// through its standard input: what to draw, and the logo's pixels.
const char kWorkerArgument[] = "--frames-worker";

struct Worker {
  HANDLE process;  // null once it has been waited for
  HANDLE pipe;     // the tool's end of the frames, which it reads
};

Worker g_workers[kMaxJobs];
// Raised after each successful start, so a start that fails halfway leaves EndFrameWorkers exactly
// the workers that exist. ReceiveFrame divides by it and needs it above 0.
int g_workerCount = 0;
// Points at the caller's arguments, not a copy: they must outlive the last ReceiveFrame, which
// reads their times for its error text.
const FramesArgs* g_workerArgs = nullptr;

// What the frames' pipe is asked to hold, as on POSIX.
constexpr DWORD kPipeRoom = 1 << 20;

// A read or write of a pipe goes in pieces the calls can count.
constexpr size_t kLargestPiece = 1 << 30;

int WriteToHandle(void* end, const void* data, size_t size) {
  const HANDLE handle = *static_cast<HANDLE*>(end);
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    DWORD wrote = 0;
    // WriteFile counts in a DWORD, so the size is cut before the cast: 2^30 + 5 bytes are asked
    // for as 2^30 first, then the rest.
    const DWORD piece = static_cast<DWORD>(size < kLargestPiece ? size : kLargestPiece);
    if (!WriteFile(handle, bytes, piece, &wrote, nullptr) || wrote == 0) return kPipeEnded;
    bytes += wrote;
    size -= wrote;
  }
  return kPipeWhole;
}

// A stop signal (Ctrl+C, handled on a thread of its own) is seen between
// reads; a worker sends its next frame within that frame's drawing time.
int ReadFromHandle(void* end, void* data, size_t size) {
  const HANDLE handle = *static_cast<HANDLE*>(end);
  auto* bytes = static_cast<uint8_t*>(data);
  while (size > 0) {
    if (StopSignal() != 0) return kPipeStopped;
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(size < kLargestPiece ? size : kLargestPiece);
    // A pipe may give fewer bytes than asked, so the loop goes on until the size is met. A failed
    // read or one of 0 bytes counts as the end, even in the middle of a record.
    if (!ReadFile(handle, bytes, piece, &got, nullptr) || got == 0) return kPipeEnded;
    bytes += got;
    size -= got;
  }
  return kPipeWhole;
}

// ---- what a worker is told -------------------------------------------------

// The run's settings a worker needs and the logo as the tool read it, as
// one message: numbers as 64-bit words, texts and bytes after their length.
struct StartMessage {
  std::vector<uint8_t> bytes;
  // Stays at or below bytes.size(), because each take checks before it moves; the subtractions
  // below rely on that.
  size_t read = 0;
  // Once false it stays false, so a reader can take the whole message and check once at the end.
  bool good = true;

  // The word goes in the machine's own byte order, which is enough because the same program on the
  // same machine reads it.
  void PutNumber(uint64_t value) {
    const auto* word = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), word, word + sizeof value);
  }
  void PutBytes(const void* data, size_t size) {
    PutNumber(size);
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  }
  void PutText(const std::string& text) { PutBytes(text.data(), text.size()); }

  uint64_t TakeNumber() {
    uint64_t value = 0;
    if (bytes.size() - read < sizeof value) {
      good = false;
      return 0;
    }
    std::memcpy(&value, bytes.data() + read, sizeof value);
    read += sizeof value;
    return value;
  }
  // The next bytes' place in the message; null when they are not all there.
  const uint8_t* TakeBytes(size_t* size) {
    *size = static_cast<size_t>(TakeNumber());
    // The length is compared with what is left instead of being added to read, so a huge length
    // cannot wrap round and pass.
    if (!good || bytes.size() - read < *size) {
      good = false;
      return nullptr;
    }
    read += *size;
    return bytes.data() + read - *size;
  }
  std::string TakeText() {
    size_t size = 0;
    const uint8_t* text = TakeBytes(&size);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
  }
};

size_t LogoBytes(const BitmapImage& logo) {
  // A negative height still means that many rows. Widening comes before the negation and the
  // product: height -240 with stride 960 gives 230,400 bytes.
  const int64_t rows = logo.height < 0 ? -int64_t(logo.height) : int64_t(logo.height);
  return static_cast<size_t>(rows * logo.stride);
}

StartMessage MessageFor(const FramesArgs& args, uint64_t count, int first, int stride) {
  StartMessage message;
  // RunWorker takes these fields back by position alone, so a field added, dropped or moved here
  // needs the same change there.
  message.PutNumber(count);
  message.PutNumber(static_cast<uint64_t>(first));
  message.PutNumber(static_cast<uint64_t>(stride));
  message.PutText(args.logo);
  message.PutNumber(args.times.first);
  message.PutNumber(args.times.last);
  message.PutNumber(args.times.step);
  message.PutNumber(args.times.rateNumerator);
  message.PutNumber(args.times.rateDenominator);
  message.PutNumber(args.twoReadings ? 1 : 0);
  message.PutNumber(args.secondReading);
  message.PutText(args.png);
  message.PutText(args.rgb565);
  message.PutText(args.accum);
  message.PutNumber(static_cast<uint64_t>(args.pngCompression));
  message.PutNumber(static_cast<uint64_t>(g_logoImage.width));
  // The sign survives the trip: -240 is sent as 2^64 - 240 and the worker's cast to int64_t makes
  // it -240 again.
  message.PutNumber(static_cast<uint64_t>(g_logoImage.height));
  message.PutNumber(static_cast<uint64_t>(g_logoImage.stride));
  message.PutBytes(g_logoImage.pixels, LogoBytes(g_logoImage));
  return message;
}

// The worker's whole life: reads its message, sets up the effect, and
// draws if its logo is the tool's.
int RunWorker() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  StartMessage message;
  uint8_t piece[65536];
  // The message has no total length; it ends when the tool closes its end of the pipe, which makes
  // ReadFile fail and stops the loop.
  for (DWORD got = 0; ReadFile(input, piece, sizeof piece, &got, nullptr) && got > 0;) {
    message.bytes.insert(message.bytes.end(), piece, piece + got);
  }
  FramesArgs args;
  const uint64_t count = message.TakeNumber();
  const uint64_t first = message.TakeNumber();
  const uint64_t stride = message.TakeNumber();
  args.logo = message.TakeText();
  args.times.first = static_cast<uint32_t>(message.TakeNumber());
  args.times.last = static_cast<uint32_t>(message.TakeNumber());
  args.times.step = static_cast<uint32_t>(message.TakeNumber());
  args.times.rateNumerator = message.TakeNumber();
  args.times.rateDenominator = message.TakeNumber();
  args.twoReadings = message.TakeNumber() != 0;
  args.secondReading = static_cast<uint32_t>(message.TakeNumber());
  args.png = message.TakeText();
  args.rgb565 = message.TakeText();
  args.accum = message.TakeText();
  args.pngCompression = static_cast<int>(message.TakeNumber());
  const int64_t width = static_cast<int64_t>(message.TakeNumber());
  const int64_t height = static_cast<int64_t>(message.TakeNumber());
  const int64_t rowBytes = static_cast<int64_t>(message.TakeNumber());
  size_t pixelBytes = 0;
  const uint8_t* pixels = message.TakeBytes(&pixelBytes);
  // Reached when the argument is given by hand with no proper message on standard input. A stride
  // of 0 is refused too, since the next frame would be the same one.
  if (!message.good || stride == 0) {
    std::fprintf(stderr, "lightsource-frames: %s is for the worker processes the tool starts itself\n",
                 kWorkerArgument);
    return 2;
  }

  const char* problem = "";
  // The tests run in this order for a reason: the logo must be loaded before its fields are read,
  // and the sizes must agree before memcmp runs over pixelBytes of both.
  const bool same = PrepareEffectFrames(args.logo.c_str(), &problem) && g_logoImage.width == width &&
                    g_logoImage.height == height && g_logoImage.stride == rowBytes &&
                    LogoBytes(g_logoImage) == pixelBytes && std::memcmp(g_logoImage.pixels, pixels, pixelBytes) == 0;
  if (!same) {
    SendLogoRefusal(WriteToHandle, &output);
    return 1;
  }
  SendFrames(args, count, first, stride, WriteToHandle, &output);
  return 0;
}

std::string SystemReason() {
  char text[256] = "";
  // Inserts are ignored because no arguments are passed for a message's %1 to take.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      GetLastError(), 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  // System texts end in a full stop and a line break; "Access is denied.\r\n" becomes "Access is
  // denied", which fits in a one-line error.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "the system gave no reason" : reason;
}

// Starts one worker, its pipes' other ends given to it; *tell is where its
// message goes.
bool StartWorker(const std::string& program, Worker* worker, HANDLE* tell) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE framesRead = nullptr, framesWrite = nullptr, startRead = nullptr, startWrite = nullptr;
  if (!CreatePipe(&framesRead, &framesWrite, &inherited, kPipeRoom)) return false;
  if (!CreatePipe(&startRead, &startWrite, &inherited, 0)) {
    CloseHandle(framesRead);
    CloseHandle(framesWrite);
    return false;
  }
  // Only the worker's ends go to the worker.
  SetHandleInformation(framesRead, HANDLE_FLAG_INHERIT, 0);
  // If the worker inherited this write end, its own copy would keep its input open and its reading
  // loop would not end.
  SetHandleInformation(startWrite, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startRead;
  startup.hStdOutput = framesWrite;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  // The quotes keep a program path with spaces as one argument, so the worker finds
  // kWorkerArgument in argv[1].
  std::string commandLine = "\"" + program + "\" " + kWorkerArgument;
  PROCESS_INFORMATION started = {};
  const bool ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &started) != 0;
  // Read at once, because the CloseHandle calls below may change it; it is put back for
  // SystemReason.
  const DWORD reason = GetLastError();
  CloseHandle(startRead);
  // With the tool's copy of the write end closed, the worker's is the last one, and its exit ends
  // the tool's read instead of leaving it waiting.
  CloseHandle(framesWrite);
  if (!ok) {
    CloseHandle(framesRead);
    CloseHandle(startWrite);
    SetLastError(reason);
    return false;
  }
  CloseHandle(started.hThread);
  *worker = {started.hProcess, framesRead};
  *tell = startWrite;
  return true;
}

std::string HowItEnded(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) return "ended";
  char text[32];
  // Codes from 0xC0000000 up are system failure codes, known by their hexadecimal form: an access
  // violation shows as 0xC0000005, a plain exit as 2.
  std::snprintf(text, sizeof text, code >= 0xC0000000u ? "0x%08lX" : "%lu", static_cast<unsigned long>(code));
  return std::string("ended with exit code ") + text;
}

}  // namespace

int AvailableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
  int count = 0;
  // Each step clears the lowest set bit, so the loop runs once per processor: 1011 goes to 1010,
  // 1000, 0 and counts 3.
  for (; process != 0; process &= process - 1) ++count;
  return count > 0 ? count : 1;
}

int RunAsFrameWorker(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], kWorkerArgument) != 0) return -1;
  // Ctrl+C reaches every process on the console, so this comes before any work; the tool alone
  // decides when a worker ends.
  IgnoreStopSignals();
  return RunWorker();
}

int StartFrameWorkers(const FramesArgs& args, uint64_t count, int jobs, std::string* error) {
  g_workerArgs = &args;
  char program[32768];
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  HANDLE tell[kMaxJobs] = {};
  // A length equal to the buffer's size means the path was cut short, so it counts as a failure.
  bool ok = length > 0 && length < sizeof program;
  // All are started before any is told, so that they set up side by side.
  for (int w = 0; ok && w < jobs; ++w) {
    ok = StartWorker(std::string(program, length), &g_workers[w], &tell[w]);
    if (ok) g_workerCount = w + 1;
  }
  if (!ok) *error = "worker processes cannot be started: " + SystemReason();
  for (int w = 0; w < g_workerCount; ++w) {
    // When any start failed nobody is told anything; the pipes are just closed and EndFrameWorkers
    // ends those that did start.
    if (ok) {
      const StartMessage message = MessageFor(args, count, w, jobs);
      WriteToHandle(&tell[w], message.bytes.data(), message.bytes.size());
    }
    // Closing is what tells the worker that its message is complete.
    CloseHandle(tell[w]);
  }
  if (!ok) EndFrameWorkers();
  return ok ? 1 : 0;
}

int ReceiveFrame(uint64_t index, FrameBytes* bytes, std::string* error) {
  // With 4 workers, frame 6 comes from worker 2, as the second frame that worker draws.
  Worker& worker = g_workers[index % static_cast<uint64_t>(g_workerCount)];
  const int taken = TakeFrame(ReadFromHandle, &worker.pipe, bytes, error);
  if (taken != kFrameLost) return taken;
  // An empty error means the pipe ended without a reason, so the exit code is looked up. With a
  // reason given the worker may still be running, and it is not waited for.
  const std::string what = error->empty() ? HowItEnded(worker.process) : *error;
  *error = "the worker process drawing the frame at " + std::to_string(FrameTimeAt(g_workerArgs->times, index)) +
           " ms " + what;
  return kFrameLost;
}

void EndFrameWorkers() {
  // All are ended before the first wait, so they shut down together and not one after another.
  for (int w = 0; w < g_workerCount; ++w) TerminateProcess(g_workers[w].process, 1);
  for (int w = 0; w < g_workerCount; ++w) {
    CloseHandle(g_workers[w].pipe);
    WaitForSingleObject(g_workers[w].process, INFINITE);
    CloseHandle(g_workers[w].process);
  }
  // Makes a second call do nothing, so no handle is closed twice.
  g_workerCount = 0;
}
