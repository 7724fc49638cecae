// Where the logo is read from, for the demo and the frames tool alike.
#pragma once
#include <string>

// The logo's file name in each place it is looked for.
inline constexpr char kLogoFileName[] = "lgo320.bmp";

// The logo's path. Looked for, in this order:
//   1. lgo320.bmp in the working folder, when anything is there by that name
//      (whatever it is, it is then the logo, and its faults are reported as
//      its own);
//   2. beside the program's file, when the system names it;
//   3. in the installed data folder, reached from the program's folder by the
//      install's own way between the two (../share/lightsource/ in the usual
//      layout), where the build gives one.
// 1 with *path set; 0 with *problem set to the reason that follows the file
// name in the program's one line: every place looked in, named.
int LocateLogo(std::string* path, std::string* problem);

// A screensaver's logo: beside the program's file, else in the installed
// data folder (reached from the program's folder as above, from the
// screensavers' folder of the install as well as from its programs'). The
// working folder is never looked in: a screensaver is started in whatever
// folder its host likes. 1 with *path set; 0 when neither place has one.
int LocateSaverLogo(std::string* path);
