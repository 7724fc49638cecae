// The tools' command line in UTF-8, as every name in the programs is.
#pragma once

// On Windows, replaces argc and argv with the words of the wide command
// line in UTF-8: the C library's argv is in the ANSI code page, which may
// not spell every name given (a folder named in another script, say). The
// words are split by the rules Windows programs share and live as long as
// the program. Elsewhere argv is left as it is.
void UseUtf8Arguments(int* argc, char*** argv);
