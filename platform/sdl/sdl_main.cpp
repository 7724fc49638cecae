// The layer's entry point: hands the command line to WinMain and gives its
// result to the process, after SDL has been shut down. A window destroyed
// by another program or a lost display turns the result into 1, after one
// line.
#include <cstdio>
#include <string>

#include "platform/command_line_quote.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_stop_signals.h"
#include "platform/sdl/sdl_video.h"
#include "platform/standard_streams.h"
#include "platform/win32_decls.h"

namespace {

// The program's instance handle only needs to be unique and non-null.
char g_instanceMarker;

}  // namespace

int main(int argc, char** argv) {
  // First of all: a standard stream the program was started without is the
  // null device, so that no descriptor SDL or a library opens later (a
  // socket to the desktop's bus, say) receives what is written there; a
  // standard output whose reader has gone fails the write instead of
  // ending the program; and a stop signal at any later moment ends the
  // program in order.
  OpenClosedStandardStreams();
  IgnoreBrokenPipes();
  CatchStopSignals();
  // Quoted so that WinMain's split gives back exactly these arguments.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) AppendQuotedArgument(&commandLine, argv[i]);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(&g_instanceMarker);
  int code = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
  if (DisplayLoss loss = DisplayLossSoFar()) {
    // SDL's own shutdown would talk to a display that is gone, or to a
    // window that is: the process's end gives everything back.
    std::fputs(DisplayLossMessage(loss), stderr);
    std::fflush(stderr);
    return 1;
  }
  ShutdownVideo();
  return code;
}
