/*
 * Parses the command line with getopt_long into a local DemoOptions and copies it to g_options
 * once every check has passed, so a refused line leaves g_options as it was. The loop checks each
 * value as it comes; checks between options wait until after it, because --mode may follow the
 * --scale or --fit it rules out. The first fault ends the reading through Refuse, and the result
 * is -1 to start or an exit code.
 */
#include "host/demo_options.h"

#include <getopt.h>

#include <string>

#include "host/console_output.h"
#include "host/frame_fit.h"
#include "host/host_state.h"
#include "host/option_values.h"
#include "lightsource_version.h"

DemoOptions g_options;

// The ranges and defaults are written out by hand here, so a changed limit in ReadDemoOptions
// needs the same change in this text.
const char kDemoHelp[] =
    "usage: lightsource [options]\n"
    "Shows the light-source logo effect until Escape or the window's close box ends it.\n"
    "\n"
    "  --mode M     0: a fixed window showing the frame 1:1 (the default);\n"
    "               1: a resizable window, the frame stretched over it;\n"
    "               2: a borderless window covering the screen, the frame stretched;\n"
    "               3: exclusive full screen at 320 x 240\n"
    "  --display N  the display full screen covers (0 is the first): in modes 2 and 3\n"
    "               the one shown on (then no driver dialog is shown), in modes 0\n"
    "               and 1 the one F11 and Alt+Enter cover (default: the window's)\n"
    "  --scale N    modes 0 and 1: a client area of exactly N times the frame (1 to\n"
    "               16, as far as the display holds it), each frame pixel an N x N\n"
    "               block; auto: the largest that sits comfortably on the display\n"
    "  --fit F      modes 1 and 2: stretch (the default) fills the window; aspect keeps\n"
    "               4:3 with black bars; integer shows the largest whole multiple that\n"
    "               fits, centred on black\n"
    "  --fps N      at most N frames a second (1 to 1000; 0, the default: no cap)\n"
    "  --logo FILE  the logo (default: lgo320.bmp in the working folder, else beside\n"
    "               the program, else in the installed data folder)\n"
    "  --help       this text\n"
    "  --version    the program's version\n"
    "Options of another mode than the one chosen are refused.\n"
    "\n"
    "Keys: Escape ends the program, as the close box and Alt+F4 do; Alt+Enter and F11\n"
    "switch between the window and a borderless full screen on its display (modes 0 to 2);\n"
    "F12 writes the frame on screen to lightsource-FIRST-SECOND.png in the working folder\n"
    "and prints the file's name (lightsource-frames --ms FIRST,SECOND renders it again).\n"
    "Exit codes: 0 a normal end, 1 a failed start, 2 a bad command line.\n";

const char kDemoVersion[] = "lightsource (" LIGHTSOURCE_PRODUCT_NAME ") " LIGHTSOURCE_VERSION "\n";

namespace {

// The codes start at 1000, clear of the character values getopt_long also returns ('h', ':' and
// '?'), so one switch can tell them apart.
enum OptionCode { kOptMode = 1000, kOptFps, kOptLogo, kOptHelp, kOptVersion, kOptScale, kOptFit, kOptDisplay };

// With a null flag pointer getopt_long returns the entry's last field; the all-zero entry ends the
// table.
const struct option kLongOptions[] = {
    {"mode", required_argument, nullptr, kOptMode},
    {"fps", required_argument, nullptr, kOptFps},
    {"scale", required_argument, nullptr, kOptScale},
    {"display", required_argument, nullptr, kOptDisplay},
    {"fit", required_argument, nullptr, kOptFit},
    {"logo", required_argument, nullptr, kOptLogo},
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {nullptr, 0, nullptr, 0},
};

int Refuse(const std::string& why) {
  ShowProgramError((why + " (lightsource --help lists the options)").c_str());
  return 2;
}

}  // namespace

int ReadDemoOptions(const char* commandLine, int32_t defaultMode) {
  GetoptWords split;
  SplitForGetopt("lightsource", commandLine, &split);
  char** argv = split.argv.data();
  const int argc = split.argc;

  DemoOptions options;
  bool fitGiven = false;
  // Our own messages, not getopt's; 0 starts a fresh scan.
  opterr = 0;
  optind = 0;
  int code;
  // The colon at the head of ":h" makes a missing value come back as ':' instead of '?'. Words
  // that are no options are moved behind the options, so "x --fps 30" still reads the 30 before x
  // is refused below.
  while ((code = getopt_long(argc, argv, ":h", kLongOptions, nullptr)) != -1) {
    // The word just scanned: for a closing "--fps" without a value it is "--fps", but after "--fps
    // 30" it is "30", so only the fault cases use it.
    const char* named = argv[optind - 1];
    switch (code) {
      case kOptMode:
        if (!ParseWholeNumber(optarg, 0, 3, &options.displayMode)) {
          return Refuse(std::string("--mode takes 0, 1, 2 or 3, not ") + optarg);
        }
        break;
      case kOptFps:
        if (!ParseWholeNumber(optarg, 0, 1000, &options.fps)) {
          return Refuse(std::string("--fps takes a whole number from 0 to 1000, not ") + optarg);
        }
        break;
      case kOptDisplay:
        if (!ParseWholeNumber(optarg, 0, 63, &options.display)) {
          return Refuse(std::string("--display takes a display number from 0, not ") + optarg);
        }
        break;
      case kOptScale:
        // A scale of 0 is refused because it stands for no --scale at all; auto is stored as -1,
        // outside the 1 to 16 a number can have.
        if (std::string(optarg) == "auto") {
          options.scale = kScaleAuto;
        } else if (!ParseWholeNumber(optarg, 1, 16, &options.scale)) {
          return Refuse(std::string("--scale takes a whole number from 1 to 16 or auto, not ") + optarg);
        }
        break;
      case kOptFit: {
        // Stretch is also the default, so options.fit alone could not tell "--fit stretch" from no
        // --fit when the mode is checked.
        fitGiven = true;
        if (!ParseFitName(optarg, &options.fit)) {
          return Refuse(std::string("--fit takes stretch, aspect or integer, not ") + optarg);
        }
        break;
      }
      case kOptLogo:
        // "--logo=" gives an empty value, which in options.logo would mean that no file was named.
        if (*optarg == 0) return Refuse("--logo needs a file name");
        options.logo = optarg;
        break;
      case kOptHelp:
      case 'h':
        // Ends at once: "--help --fps x" prints the text and returns 0, while "--fps x --help" is
        // refused first.
        ShowProgramText(kDemoHelp);
        return 0;
      case kOptVersion:
        ShowProgramText(kDemoVersion);
        return 0;
      case ':':
        return Refuse(std::string("missing value after ") + named);
      default:
        // A short option is named by its letter: inside a cluster ("-xy")
        // the word it came in is not yet behind.
        if (std::string(named).rfind("--", 0) != 0 && optopt > 0 && optopt < 128) {
          return Refuse(std::string("unknown option -") + char(optopt));
        }
        return Refuse(std::string("unknown option ") + named);
    }
  }
  if (optind < argc) return Refuse(std::string("unexpected argument ") + argv[optind]);
  // An option of another mode would be passed over without a word.
  const int32_t mode = options.displayMode >= 0 ? options.displayMode : defaultMode;
  // Auto's -1 counts as given too. "--scale 2 --mode 3" ends here in either order.
  if (options.scale != 0 && mode != kDisplayWindowed && mode != kDisplayResizable) {
    return Refuse("--scale is for modes 0 and 1, not mode " + std::to_string(mode));
  }
  if (fitGiven && mode != kDisplayResizable && mode != kDisplayCovering) {
    return Refuse("--fit is for modes 1 and 2, not mode " + std::to_string(mode));
  }
  g_options = options;
  return -1;
}
