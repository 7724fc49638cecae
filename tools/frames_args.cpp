/*
 * Turns the command line into a FramesArgs, or into a one-line reason for refusing it.
 * ParseFramesArgs walks the arguments once in pairs of option and value, and the small parsers
 * check each value by itself. What depends on several options, such as the step, the outputs and
 * their names, waits for CheckWhole after the last argument, so options may come in any order.
 * Between the two, msParts carries the form --ms had (0 for not given) and haveFps whether a rate
 * was set.
 */
#include "tools/frames_args.h"

#include <cstdint>
#include <set>
#include <vector>

#include "platform/printable_name.h"
#include "raster/screen_png.h"
#include "tools/frame_names.h"
#include "tools/name_collisions.h"
#include "tools/stream_output.h"

// Holds member pointers so that CheckWhole can go through the outputs in a loop. Its errors name
// outputs in this order, not the command line's: "--png - --accum -" is reported as --accum and
// --png.
const OutputOption kFrameOutputs[3] = {
    {"--accum", &FramesArgs::accum},
    {"--rgb565", &FramesArgs::rgb565},
    {"--png", &FramesArgs::png},
};

// The limits for --jobs and --png-compression are typed into this text and the help, so they must
// be changed by hand along with kMaxJobs and the compression constants.
const char kFramesUsage[] =
    "usage: lightsource-frames [--logo FILE] --ms N|N,M|FIRST:LAST:STEP|FIRST:LAST --fps F"
    " [--png OUT.png] [--rgb565 OUT.raw] [--accum OUT.raw] [--png-compression 0-9] [--jobs N] (--help for more)\n";

// The raw sizes follow from a 320x240 frame: 320 * 240 * 2 is 153,600 bytes for RGB565 and 320 *
// 240 * 4 is 307,200 for the AccumFrame.
const char kFramesHelp[] =
    "usage: lightsource-frames [options] --ms TIMES OUTPUTS\n"
    "Renders frames of the light-source effect without a window.\n"
    "\n"
    "Times (milliseconds since the effect began; both clock readings of a frame):\n"
    "  --ms N                   the one frame at N (0 to 4294967295)\n"
    "  --ms FIRST,SECOND        the one frame whose rays are at FIRST and light at SECOND\n"
    "  --ms FIRST:LAST:STEP     a sequence: FIRST, FIRST+STEP, ... up to LAST\n"
    "  --ms FIRST:LAST --fps F  a sequence at F frames a second (up to 1000, e.g. 60 or 29.97):\n"
    "                           frame k at FIRST + k*1000/F, rounded down\n"
    "\n"
    "Outputs (at least one; '-' means standard output, where a sequence's frames\n"
    "follow one another):\n"
    "  --png FILE               the ScreenFrame as an 8-bit RGB PNG\n"
    "  --rgb565 FILE            the raw ScreenFrame: 153,600 bytes, little-endian RGB565\n"
    "  --accum FILE             the raw AccumFrame before the resolve: 307,200 bytes, 0x00RRGGBB\n"
    "In a sequence every file name holds {ms}, the frame's time, or {ms:0N}, the time\n"
    "zero-padded to N digits so that the names sort (f{ms:06}.png: f000016.png).\n"
    "\n"
    "Other options:\n"
    "  --logo FILE              the logo (default: lgo320.bmp in the working folder, else\n"
    "                           beside the program, else in the installed data folder)\n"
    "  --png-compression L      PNG compression level 0 (none) to 9 (smallest); default 1, fast\n"
    "  --jobs N                 render a sequence in N processes side by side (1 to 256;\n"
    "                           default: one per processor the tool may run on); the\n"
    "                           files and the stream are the same whatever N is\n"
    "  --help                   this text\n"
    "\n"
    "Exit codes: 0 done, 1 a logo, an output or a worker process failed, 2 bad arguments.\n"
    "A video: lightsource-frames --ms 0:46000 --fps 60 --rgb565 - | ffmpeg -f rawvideo\n"
    "  -pixel_format rgb565le -video_size 320x240 -framerate 60 -i - out.mp4\n";

namespace {

// Strict unsigned 32-bit decimal: digits only, no sign, no overflow.
bool ParseMs(const std::string& text, uint32_t* value) {
  // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum. Longer text is
  // refused even when it is only leading zeros.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  // Catches ten-digit numbers that are too large, such as 4294967296. *value is written only on
  // success.
  if (v > 0xFFFFFFFFu) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// Splits FIRST:LAST[:STEP]; *parts is 1, 2 or 3. FIRST,SECOND is one
// frame with two readings (*parts 1, *second set).
bool ParseMsSpec(const std::string& text, FrameTimes* times, int* parts, uint32_t* second, bool* two,
                 std::string* error) {
  // The comma is looked for first, so a mix such as 10,20:30 ends in this branch's error, because
  // "20:30" is not a number. SECOND may be smaller than FIRST.
  size_t comma = text.find(',');
  if (comma != std::string::npos) {
    if (!ParseMs(text.substr(0, comma), &times->first) || !ParseMs(text.substr(comma + 1), second)) {
      *error = "--ms FIRST,SECOND takes the frame's two readings in whole milliseconds: " + PrintableName(text);
      return false;
    }
    // A single frame is a range that starts and ends at the same time.
    times->last = times->first;
    *parts = 1;
    *two = true;
    return true;
  }
  size_t colon1 = text.find(':');
  if (colon1 == std::string::npos) {
    if (!ParseMs(text, &times->first)) {
      *error = "--ms takes a whole number of milliseconds from 0 to 4294967295: " + PrintableName(text);
      return false;
    }
    times->last = times->first;
    *parts = 1;
    return true;
  }
  // A third colon stays in the step's text, where ParseMs refuses it; an empty part, as in "100:",
  // fails the same way.
  size_t colon2 = text.find(':', colon1 + 1);
  bool good = ParseMs(text.substr(0, colon1), &times->first);
  if (colon2 == std::string::npos) {
    // The step is left alone here; CheckWhole makes sure that --fps supplies the spacing.
    good = good && ParseMs(text.substr(colon1 + 1), &times->last);
    *parts = 2;
  } else {
    good = good && ParseMs(text.substr(colon1 + 1, colon2 - colon1 - 1), &times->last) &&
           ParseMs(text.substr(colon2 + 1), &times->step);
    *parts = 3;
  }
  if (!good) {
    *error = "--ms sequence must be FIRST:LAST:STEP, or FIRST:LAST with --fps, in whole milliseconds: " +
             PrintableName(text);
    return false;
  }
  // A step of 0 would never get past FIRST.
  if (*parts == 3 && times->step == 0) {
    *error = "--ms sequence step must be at least 1: " + PrintableName(text);
    return false;
  }
  // Equal ends are allowed: 5:5:1 is a sequence of one frame.
  if (times->first > times->last) {
    *error = "--ms sequence must not end before it starts: " + PrintableName(text);
    return false;
  }
  return true;
}

// A decimal from 1 to kMaxJobs, digits only.
bool ParseJobs(const std::string& text, int* jobs) {
  // Three digits hold any number up to kMaxJobs and keep the int from overflowing. 008 is read as
  // 8, while 0 and 999 fail the range check below.
  if (text.empty() || text.size() > 3) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxJobs) return false;
  *jobs = value;
  return true;
}

bool ParseCompression(const std::string& text, int* level) {
  // One character is compared with the digits of the two limits, which works as long as both
  // limits are single digits. An empty value fails on its size.
  if (text.size() != 1 || text[0] < '0' + kPngCompressionMin || text[0] > '0' + kPngCompressionMax) return false;
  *level = text[0] - '0';
  return true;
}

// Options that take a value; --help and -h are handled before this list is asked. A new entry also
// needs its own branch in ParseFramesArgs, or its value lands in the last one, --accum.
const char* const kValueOptions[] = {"--logo",  "--ms",    "--fps",  "--png", "--rgb565", "--accum", "--png-compression",
                                     "--jobs"};

bool IsValueOption(const std::string& option) {
  for (const char* known : kValueOptions) {
    if (option == known) return true;
  }
  return false;
}

// The checks that need every option: times, outputs, names.
bool CheckWhole(FramesArgs* args, int msParts, bool haveFps, std::string* error) {
  if (msParts == 0) {
    *error = "--ms is required";
    return false;
  }
  // Only FIRST:LAST leaves the step open. One frame has no step and three parts already give one,
  // so the message depends on which of the two it was.
  if (haveFps && msParts != 2) {
    *error = msParts == 1 ? "--fps needs an --ms range FIRST:LAST" : "--ms FIRST:LAST:STEP and --fps both set the step";
    return false;
  }
  if (!haveFps && msParts == 2) {
    *error = "--ms FIRST:LAST needs a step (FIRST:LAST:STEP) or --fps";
    return false;
  }
  // Decided by the form of --ms, not by the number of frames: 5:5:1 draws one frame but still
  // needs {ms} in its file names.
  args->sequence = msParts > 1;
  std::vector<const OutputOption*> given;
  for (const OutputOption& output : kFrameOutputs) {
    // Empty means not given, since ParseFramesArgs refuses an empty file name.
    if (!(args->*output.name).empty()) given.push_back(&output);
  }
  if (given.empty()) {
    *error = "no output: give --png, --rgb565 or --accum";
    return false;
  }
  for (size_t a = 0; a < given.size(); ++a) {
    for (size_t b = a + 1; b < given.size(); ++b) {
      // Two outputs on standard output would mix their bytes in one stream, so at most one may be
      // "-".
      if (args->*given[a]->name == kStandardOutputName && args->*given[b]->name == kStandardOutputName) {
        *error = std::string(given[a]->option) + " and " + given[b]->option + " both name standard output (-)";
        return false;
      }
    }
  }
  std::vector<const OutputOption*> files;
  std::vector<std::string> names;
  for (const OutputOption* output : given) {
    const std::string& name = args->*output->name;
    if (name == kStandardOutputName) continue;
    // A negative count means the name's field is malformed, and *error already says how.
    int fields = CountTimeFields(name, error);
    if (fields < 0) return false;
    if (args->sequence && fields == 0) {
      *error = "with an --ms sequence every output file name must contain {ms} or {ms:0N}: " + PrintableName(name);
      return false;
    }
    // files and names grow together, leaving out standard output, so one index from the collision
    // fits both.
    files.push_back(output);
    names.push_back(name);
  }
  // Every file of the whole run is written once: a name that another
  // output (or the same one at another frame) gives too is refused now,
  // not when the run reaches it.
  NameCollision collision;
  if (FindNameCollision(names, args->times, &collision)) {
    // Describes one side of the clash by option and name, with the time added only in a sequence,
    // for example "--png f{ms}.png at 16 ms". When one output clashes with itself, the second side
    // is just the other time.
    auto side = [&](size_t index, uint32_t ms) {
      std::string text = std::string(files[index]->option) + " " + PrintableName(names[index]);
      if (args->sequence) text += " at " + std::to_string(ms) + " ms";
      return text;
    };
    *error = side(collision.first, collision.firstMs) + " and " +
             (collision.second == collision.first ? std::string("at ") + std::to_string(collision.secondMs) + " ms"
                                                  : side(collision.second, collision.secondMs)) +
             " name the same file: " + PrintableName(NameForFrame(names[collision.first], collision.firstMs));
    return false;
  }
  return true;
}

}  // namespace

int ParseFramesArgs(int argc, char** argv, FramesArgs* args, std::string* error) {
  args->pngCompression = kPngCompressionFast;
  std::set<std::string> seen;
  int msParts = 0;
  bool haveFps = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // Help ends the parsing at once, so nothing after it is checked and --ms may be missing; a
    // mistake before it is still reported first.
    if (option == "--help" || option == "-h") {
      args->help = true;
      return 1;
    }
    if (!IsValueOption(option)) {
      *error = option.rfind("-", 0) == 0
                   ? "unknown option " + PrintableName(option)
                   : "unexpected argument " + PrintableName(option) + " (every value follows its option)";
      return 0;
    }
    if (i + 1 >= argc) {
      *error = "missing value after " + option;
      return 0;
    }
    // A repeated option is refused even with the same value, so neither one silently wins.
    if (!seen.insert(option).second) {
      *error = option + " is given twice";
      return 0;
    }
    // The value is taken whatever it looks like, which lets "-" stand for standard output. The
    // step over it keeps i on options.
    std::string value = argv[++i];
    if (option == "--ms") {
      // The frame times are filled in part by --ms and in part by --fps; whether the two fit
      // together is left to CheckWhole.
      if (!ParseMsSpec(value, &args->times, &msParts, &args->secondReading, &args->twoReadings, error)) return 0;
    } else if (option == "--fps") {
      if (!ParseFrameRate(value, &args->times, error)) return 0;
      haveFps = true;
    } else if (option == "--png-compression") {
      if (!ParseCompression(value, &args->pngCompression)) {
        *error = "--png-compression takes a level from 0 to 9: " + PrintableName(value);
        return 0;
      }
    } else if (option == "--jobs") {
      if (!ParseJobs(value, &args->jobs)) {
        *error = "--jobs takes a number of processes from 1 to " + std::to_string(kMaxJobs) + ": " +
                 PrintableName(value);
        return 0;
      }
    } else if (value.empty()) {
      *error = option + " needs a file name";
      return 0;
    } else if (option == "--logo") {
      args->logo = value;
    } else if (option == "--png") {
      args->png = value;
    } else if (option == "--rgb565") {
      args->rgb565 = value;
    } else {
      // Only --accum is left here: IsValueOption let just the listed options through, and the
      // others have branches above.
      args->accum = value;
    }
  }
  return CheckWhole(args, msParts, haveFps, error) ? 1 : 0;
}
