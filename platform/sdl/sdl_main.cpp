// The layer's entry point: hands the command line to WinMain and gives its
// result to the process, after SDL has been shut down.
#include <string>

#include "platform/sdl/sdl_video.h"
#include "platform/win32_decls.h"

namespace {

// The program's instance handle only needs to be unique and non-null.
char g_instanceMarker;

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(&g_instanceMarker);
  int code = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
  ShutdownVideo();
  return code;
}
