// The names of the temporary files a program writes beside the files it
// replaces: ".<program>-<process id>-<eight random letters and digits>",
// hidden, fresh on every call and telling whose they are, so that a later
// run of the same program can tell a temporary left by a run that was
// killed (its process is gone) from one a run still writes.
#pragma once
#include <string>

// A fresh name for program's temporary in folder ("." for the working
// folder): folder, a separator and the file's own name.
std::string NewTemporaryName(const std::string& folder, const char* program);

// 1 with *processId set when fileName (a name without folder) is one of
// program's temporaries; 0 otherwise, for every other name.
int ReadTemporaryName(const char* program, const std::string& fileName, unsigned long* processId);

// The folder part of path, without its last separator: "." for a bare
// name, "/" for a name at the root.
std::string FolderOfPath(const std::string& path);
