/*
 * Turns the hack's command line and the window number from the environment into g_options and a
 * HackTarget. The words are split for getopt, each option is checked as it comes and gathered in
 * local copies, and the place to draw is settled once all of them are known. The results are
 * stored only at the very end, so a refused line, --help or --version leaves g_options and the
 * caller's target as they were.
 */
#include "host/hack_options.h"

#include <getopt.h>

#include <cstdint>
#include <string>

#include "host/console_output.h"
#include "host/demo_options.h"
#include "host/frame_fit.h"
#include "host/host_state.h"
#include "host/option_values.h"
#include "host/saver_start.h"
#include "lightsource_version.h"
#include "platform/printable_name.h"

// The option names and ranges are spelled out by hand here, so a change to kLongOptions or to the
// checks in ReadHackOptions needs one here too.
const char kHackHelp[] =
    "usage: lightsource-hack [options]\n"
    "Shows the light-source logo effect as a screensaver for xscreensaver: in the window\n"
    "xscreensaver names in XSCREENSAVER_WINDOW, in the window --window-id names, on the\n"
    "desktop's root window, or else in a window of its own.\n"
    "\n"
    "  --root          draw on the root window (or the virtual root over it), unless\n"
    "                  --window-id or XSCREENSAVER_WINDOW names a window\n"
    "  --window-id ID  draw into the X window ID (decimal or 0x hex); wins over --root\n"
    "                  and XSCREENSAVER_WINDOW\n"
    "  --fit F         integer (the default) shows the largest whole multiple of the\n"
    "                  frame that fits, centred on black; aspect keeps 4:3 with black\n"
    "                  bars; stretch fills the window\n"
    "  --fps N         at most N frames a second (1 to 1000; 0: no cap; default 30)\n"
    "  --logo FILE     the logo (default: lgo320.bmp beside the program, else the\n"
    "                  installed one; with neither, the rays alone)\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "Options may begin with one dash or two. The picture follows the window's size.\n"
    "SIGTERM, SIGINT and the window's destruction end it with exit code 0; in a window\n"
    "of its own Escape and the close box do too. Exit codes: 0 a normal end, 1 a\n"
    "failed start, 2 a bad command line.\n";

const char kHackVersion[] = "lightsource-hack (" LIGHTSOURCE_PRODUCT_NAME ") " LIGHTSOURCE_VERSION "\n";

namespace {

// Starting at 1000 keeps the codes clear of the characters getopt itself returns, ':' for a
// missing value and '?' for an unknown option.
enum OptionCode { kOptRoot = 1000, kOptWindowId, kOptFit, kOptFps, kOptLogo, kOptHelp, kOptVersion };

// With a null flag pointer getopt returns the last field as the code; the row of zeros ends the
// table. Unambiguous beginnings of a name are taken too, so "--win 0x1a" counts as --window-id.
const struct option kLongOptions[] = {
    {"root", no_argument, nullptr, kOptRoot},
    {"window-id", required_argument, nullptr, kOptWindowId},
    {"fit", required_argument, nullptr, kOptFit},
    {"fps", required_argument, nullptr, kOptFps},
    {"logo", required_argument, nullptr, kOptLogo},
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {nullptr, 0, nullptr, 0},
};

// X numbers its windows below 2^32.
constexpr uint64_t kHighestWindow = 0xFFFFFFFFull;

// Returns the exit code for a bad command line, so that a caller can print the reason and leave in
// one statement.
int Refuse(const std::string& why) {
  ShowProgramError((why + " (lightsource-hack --help lists the options)").c_str());
  return 2;
}

}  // namespace

int ReadHackOptions(const char* commandLine, const char* environmentWindow, HackTarget* target) {
  GetoptWords split;
  SplitForGetopt("lightsource-hack", commandLine, &split);
  char** argv = split.argv.data();
  const int argc = split.argc;

  DemoOptions options = SaverDefaults();
  bool root = false;
  bool windowGiven = false;
  uint64_t window = 0;
  // Keeps getopt from printing messages of its own, since Refuse reports each error in one line.
  opterr = 0;
  // Zero rather than 1 makes getopt start over completely, dropping whatever an earlier scan left
  // behind.
  optind = 0;
  int code;
  // The leading ':' in the short options makes a missing value come back as ':' instead of '?',
  // which gives it its own message below.
  while ((code = getopt_long_only(argc, argv, ":", kLongOptions, nullptr)) != -1) {
    // getopt has already stepped past the word, so the one before optind is the option at fault in
    // the two error cases that use this. After an option with a separate value it would be the
    // value.
    const char* named = argv[optind - 1];
    switch (code) {
      case kOptRoot:
        root = true;
        break;
      case kOptWindowId:
        if (!ParseWindowNumber(optarg, kHighestWindow, &window)) {
          return Refuse("--window-id takes a window number (decimal or 0x hex), not " + PrintableName(optarg));
        }
        windowGiven = true;
        break;
      case kOptFit:
        if (!ParseFitName(optarg, &options.fit)) {
          return Refuse(std::string("--fit takes integer, aspect or stretch, not ") + optarg);
        }
        break;
      case kOptFps:
        if (!ParseWholeNumber(optarg, 0, 1000, &options.fps)) {
          return Refuse(std::string("--fps takes a whole number from 0 to 1000, not ") + optarg);
        }
        break;
      case kOptLogo:
        if (*optarg == 0) return Refuse("--logo needs a file name");
        options.logo = optarg;
        break;
      // Ends the scan at once: words after --help are not looked at, while a bad option before it
      // has already been refused.
      case kOptHelp:
        ShowProgramText(kHackHelp);
        return 0;
      case kOptVersion:
        ShowProgramText(kHackVersion);
        return 0;
      case ':':
        return Refuse(std::string("missing value after ") + named);
      default:
        return Refuse(std::string("unknown option ") + named);
    }
  }
  // The scan stops with optind at the first word that is not an option, and the hack takes none.
  if (optind < argc) return Refuse(std::string("unexpected argument ") + argv[optind]);

  HackTarget chosen;
  if (windowGiven) {
    chosen = {kHackGiven, window};
  } else if (environmentWindow != nullptr && environmentWindow[0] != 0) {
    // The variable is read only without --window-id, so a bad value does no harm beside that
    // option, but it does end the start even when --root is given. An empty variable counts as
    // unset.
    if (!ParseWindowNumber(environmentWindow, kHighestWindow, &window)) {
      ShowProgramError(("XSCREENSAVER_WINDOW: not a window number: " + PrintableName(environmentWindow)).c_str());
      return 2;
    }
    chosen = {kHackGiven, window};
  } else if (root) {
    chosen = {kHackDesktop, 0};
  } else {
    // A window of its own, resizable.
    options.displayMode = kDisplayResizable;
  }
  g_options = options;
  *target = chosen;
  return -1;
}
