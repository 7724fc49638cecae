/*
 * Runs the replacement steps in order, stopping at the first failure, and releases on both paths,
 * which deletes a temporary file not yet committed.
 */
#include "platform/file_replace.h"

int ReplaceFileWith(const char* program, const std::string& name, int links, const void* bytes, size_t size,
                    std::string* error) {
  FileReplacement file;
  const int written = BeginReplacement(program, name, links, &file, error) &&
                      WriteReplacement(&file, bytes, size, error) && CloseReplacement(&file, error) &&
                      CommitReplacement(&file, 0, error);
  ReleaseReplacement(&file);
  return written;
}
