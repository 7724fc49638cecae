#include "tools/stream_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

const char kStandardOutputName[] = "-";

void PrepareStandardOutput() {
#if defined(_WIN32)
  // Text mode there would turn every byte 10 into 13 10.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

int WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string* error) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return 1;
  *error = std::string("cannot be written: ") + (errno != 0 ? std::strerror(errno) : "write error");
  return 0;
}
