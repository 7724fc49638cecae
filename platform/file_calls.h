// The three file calls the bitmap loader reads its file through: the one
// place where the core (raster/) includes the platform layer. The loader
// opens, reads and closes the logo exactly as the Windows build does; there
// this header maps to the system's own declarations, elsewhere
// platform/file_calls_posix.cpp implements the calls over POSIX descriptors.
#pragma once

#if defined(_WIN32)
#include "platform/win32.h"
#else
// The same types as platform/win32_decls.h (repeating a typedef is allowed),
// so this header needs nothing else of the layer.
typedef unsigned int UINT;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x00000000

// Opens an existing file for reading; HFILE_ERROR when it cannot.
HFILE _lopen(LPCSTR pathName, int readWrite);
// Reads up to count bytes; returns the number read (0 at the end of the
// file) or HFILE_ERROR as a UINT on a read error.
UINT _lread(HFILE file, LPVOID buffer, UINT count);
// Closes the file; 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);
#endif
