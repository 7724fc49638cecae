// The three file calls the bitmap loader reads its file through, and the
// checks it makes of an opened file: the one place where the core (raster/)
// includes the platform layer. The loader opens, reads and closes the logo
// exactly as the Windows build does; there _lread and _lclose are the
// system's own and platform/file_calls_win32.cpp adds the open and the
// checks, elsewhere platform/file_calls_posix.cpp implements them all over
// POSIX descriptors.
#pragma once

#if defined(_WIN32)
#include "platform/win32.h"

// The program's names are UTF-8, and the system's own _lopen reads its name
// in the ANSI code page, which cannot spell every name. This is the same
// open, of a UTF-8 name through the wide call: the handle is the system's,
// for _lread and _lclose. _lopen is this call, as the system's headers make
// a call's name stand for its A or W form.
HFILE OpenFileUtf8(LPCSTR pathName, int readWrite);
#define _lopen OpenFileUtf8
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

// For a handle _lopen gave: 1 when it is a regular file on disk, which reads
// to its end without ever waiting. Anything else (a FIFO, a device, a
// folder, a socket, a pipe) is closed and gives 0. The test is made on the
// open handle itself, so the name cannot be switched between a check and
// the open.
int KeepRegularFile(HFILE file);

// 1 when the calling thread's last _lopen failed because the name leads to
// something that is no file and cannot even be opened for reading (a
// socket, a device without its driver); 0 for every other failure.
int LastOpenMetSpecialFile();

// The system's own words for why the calling thread's last file call
// failed ("No such file or directory", "Permission denied", ...); read it
// straight after the call, before anything else can overwrite the reason.
const char* LastFileFailure();
