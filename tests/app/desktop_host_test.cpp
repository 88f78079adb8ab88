// The desktop host as a player or a script meets it: a real window under a virtual X display
// driven by a scripted tap, screenshots written as PNG files of the asked size, and refused sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::ReadFile;
using testsupport::Shell;
using Result = testsupport::ShellResult;

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be = [&](std::size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  return {be(16), be(20)};
}

class DesktopHost : public ::testing::Test {
 protected:
  testsupport::TempAssets save;
  std::string Game(const std::string& args) const {
    return std::string(MURKHOLD_BINARY) + " --save-dir " + save.Root().string() + " " + args;
  }
};

TEST_F(DesktopHost, AHeadlessScreenshotIsAPngOfTheAskedSize) {
  struct Case {
    std::string size;  // empty: the default
    uint32_t width, height;
  };
  for (const Case& c : {Case{"", 540, 960}, Case{"--size 270x480", 270, 480}}) {
    SCOPED_TRACE(c.size);
    std::filesystem::path shot = save.Root() / "shot.png";
    std::filesystem::remove(shot);
    Result r = Shell(Game("--headless --seconds 2 --screenshot " + shot.string() + " " + c.size));
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << r.output;
    EXPECT_EQ(PngSize(ReadFile(shot)), std::make_pair(c.width, c.height));
  }
}

TEST_F(DesktopHost, BadSizesAreRefusedWithTwo) {
  for (const char* size : {"0x10", "540", "540x", "x960", "axb", "-5x10", "9000x10", "540x960x2"}) {
    SCOPED_TRACE(size);
    std::filesystem::path shot = save.Root() / "bad.png";
    Result r = Shell(Game(std::string("--headless --seconds 1 --screenshot ") + shot.string() + " --size " + size));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--size"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
}

TEST_F(DesktopHost, WithoutADisplayTheWindowIsRefusedWithOneAndAHint) {
  Result r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Game("--seconds 1"));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(DesktopHost, AScriptedTapInARealWindowStartsTheRound) {
  if (Shell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  std::filesystem::path tap = save.Root() / "tap.jsonl";
  std::ofstream(tap) << R"({"t":2,"type":"down","x":270,"y":480})" "\n" R"({"t":2.1,"type":"up","x":270,"y":480})" "\n";
  std::filesystem::path state = save.Root() / "s.json";
  // A real window goes through X11 and D-Bus, whose process-lifetime allocations LeakSanitizer
  // reports with stacks too short to suppress; our own code's leaks are caught by the headless runs.
  Result r = Shell("ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x1024x24' " +
                   Game("--seconds 5 --input " + tap.string() + " --state-out " + state.string()));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Window: 540 x 960 pixels"), std::string::npos) << "it ran in a window:\n" << r.output;
  nlohmann::json snapshot = nlohmann::json::parse(ReadFile(state), nullptr, false);
  ASSERT_TRUE(snapshot.is_object()) << ReadFile(state);
  EXPECT_EQ(snapshot["state"], "GamePlay") << snapshot.dump(2);
  EXPECT_GE(snapshot["time"].get<double>(), 5.0) << "--seconds counts real time in a window";
}

}  // namespace
