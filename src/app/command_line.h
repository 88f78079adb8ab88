#pragma once
// The game binary's command line. Parsing never exits: errors come back as text for the caller
// to print (exit status 2).
#include <optional>
#include <string>
#include <vector>

namespace mh::app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // unscaled seconds to run; none: headless 60, window unlimited
  double fixedDt = 1.0 / 60.0;
  std::string saveDir;  // empty: the platform default
  std::string assets;   // empty: the built-in folder
  unsigned long long seed = 1;
  std::string stateOut;
  std::string input;
  std::string screenshot;
  int width = 540;  // --size WxH: the window's first size and the screenshot's size
  int height = 960;
  bool autoplay = false;
  bool printSystems = false;
  int startScene = 0;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace mh::app
