// Where the logo is read from.
#pragma once
#include <string>

// lgo320.bmp in the working folder when anything is there by that name
// (whatever it is, it is then the logo, and its faults are reported as
// its own); otherwise the copy beside the program's file when there is one.
// 1 with *path set; 0 after one line on standard error that names every
// place looked in.
int LocateLogo(const char* fileName, std::string* path);
