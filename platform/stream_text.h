// The programs' texts on their standard streams. Texts are UTF-8, names in
// them included. A Windows console shows bytes in its own code page, which
// is seldom UTF-8 and cannot be made so without changing it for every
// program that shares the console; so a text bound for a console is handed
// to it as characters (WriteConsoleW). Anywhere else (a file, a pipe, any
// stream on other systems) the bytes go as they are: UTF-8.
#pragma once
#include <cstddef>
#include <cstdio>

// As fprintf: the number of bytes written, or a negative number.
int PrintText(FILE* stream, const char* format, ...)
#if defined(__MINGW_PRINTF_FORMAT)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))
#elif defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// As fputs: a non-negative number, or EOF.
int PutText(const char* text, FILE* stream);

// Writes the bytes to the descriptor with the system's own calls, never
// through a stream's buffer or lock, so that a writer left waiting on a full
// pipe holds nothing the rest of the program needs. 1 once all are written;
// 0 when the descriptor cannot take them (closed, or its reader gone).
int WriteDescriptorText(int fd, const char* text, size_t size);
