// Our declarations of the Win32 types, constants and functions the program
// calls, spelled as the platform spells them. Only included off Windows.
#pragma once
#include <cstdint>

// ---- basic types ----------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- file calls -----------------------------------------------------------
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
