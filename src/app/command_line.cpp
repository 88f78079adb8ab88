/*
 * Turns the argument list into Options in one left-to-right pass, without printing anything. Plain
 * switches set a flag, while options with a value consume the next argument and check it as a
 * number, a size or a non-empty path. The first bad argument ends the pass and its message comes
 * back in the error field, so a caller has to look at that field before using the options. A
 * repeated option overwrites its earlier value.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mh::app {
namespace {

// Smallest accepted --fixed-dt, itself included: 60 simulated seconds then take about 600,000
// frames.
constexpr double kMinFixedDt = 1e-4;

// Succeeds only when strtod consumes the whole text, so "5s" fails. The output may be changed even
// when the result is false.
bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod reports a range error such as 1e999 through errno and leaves errno alone on success, so
  // a stale value would reject good input.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // "inf" and "nan" parse without a range error, so isfinite has to turn them away.
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ParseUnsigned(const std::string& text, unsigned long long& out) {
  // strtoull accepts a minus sign and wraps the value, turning -1 into the largest unsigned
  // number, so a leading minus is refused first.
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

}  // namespace

std::string UsageText() {
  return "usage: murkhold [options]\n"
         "  (no options)          play in a window\n"
         "  --headless            no window; run the frames as fast as possible at a fixed frame time\n"
         "  --seconds S           stop after S seconds of unscaled time (headless default 60; in a window,\n"
         "                        no limit unless given)\n"
         "  --fixed-dt S          frame time of a headless frame (default 1/60)\n"
         "  --save-dir DIR        where saved progress and the analytics log live\n"
         "                        (default: $XDG_DATA_HOME/murkhold, else ~/.local/share/murkhold)\n"
         "  --assets DIR          content folder (default: the one built in)\n"
         "  --seed N              seed of the one random generator (default 1)\n"
         "  --input FILE          scripted pointer input (JSON lines)\n"
         "  --autoplay            a built-in pilot plays through the joystick (not in this build yet)\n"
         "  --state-out FILE      at exit write the game snapshot as JSON\n"
         "  --screenshot FILE     at exit render the current frame offscreen to a PNG\n"
         "  --size WxH            the screenshot's size and the window's first size (default 540x960)\n"
         "  --print-systems       print every system of the game scene in run order, then exit\n"
         "  --start-scene N       start with scene N instead of the init scene (0)\n"
         "  --help, --version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // Returns a copy of the result, so a branch can record the message and leave the parser in one
  // statement.
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances the loop index past the value, so the loop doesn't read it as an option. It returns
    // false when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless")
      o.headless = true;
    else if (arg == "--autoplay")
      o.autoplay = true;
    else if (arg == "--print-systems")
      o.printSystems = true;
    else if (arg == "--help" || arg == "-h")
      o.help = true;
    else if (arg == "--version")
      o.version = true;
    else if (arg == "--seconds") {
      double s = 0;
      if (!value(text) || !ParseDouble(text, s) || s < 0) return fail("--seconds needs a number of seconds >= 0");
      // Set only after the checks, so an explicit 0 stays distinct from an option that was not
      // given.
      o.seconds = s;
    } else if (arg == "--fixed-dt") {
      // The engine's frame time is a float: far below a tenth of a millisecond a headless run would
      // crawl (or, at 0 in float, never end).
      if (!value(text) || !ParseDouble(text, o.fixedDt) || !(o.fixedDt >= kMinFixedDt) || o.fixedDt > 1)
        return fail("--fixed-dt needs a frame time in seconds, from 0.0001 to 1");
    } else if (arg == "--seed") {
      if (!value(text) || !ParseUnsigned(text, o.seed)) return fail("--seed needs a whole number >= 0");
    } else if (arg == "--start-scene") {
      unsigned long long n = 0;
      // The limit keeps the cast to int in range; whether the scene exists is not checked here.
      if (!value(text) || !ParseUnsigned(text, n) || n > 1000) return fail("--start-scene needs a scene build index");
      o.startScene = static_cast<int>(n);
    } else if (arg == "--save-dir") {
      if (!value(o.saveDir) || o.saveDir.empty()) return fail("--save-dir needs a folder");
    } else if (arg == "--assets") {
      if (!value(o.assets) || o.assets.empty()) return fail("--assets needs a folder");
    } else if (arg == "--state-out") {
      if (!value(o.stateOut) || o.stateOut.empty()) return fail("--state-out needs a file");
    } else if (arg == "--input") {
      if (!value(o.input) || o.input.empty()) return fail("--input needs a file");
      // The error_code overload doesn't throw. A missing path counts as no folder and passes here;
      // InputScript::Load reports it later.
      if (std::error_code error; std::filesystem::is_directory(o.input, error))
        return fail("--input needs a file, and " + o.input + " is a folder");
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
    } else if (arg == "--size") {
      if (!value(text)) return fail("--size needs WxH");
      unsigned long long w = 0, h = 0;
      auto x = text.find('x');
      // The npos test must come first, since the substr calls rely on a found separator. "540x960"
      // splits into "540" and "960"; "540x960x2" fails because "960x2" is not a whole number.
      if (x == std::string::npos || !ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h) ||
          w == 0 || h == 0 || w > 8192 || h > 8192)
        return fail("--size needs WxH, for example 540x960");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      return fail("unknown option: " + arg + " (see --help)");
    }
  }
  return result;
}

}  // namespace mh::app
