// A real crash at every write: the game binary runs its first seconds (the first launch's gift, the
// level's inventories) under strace, which kills it with SIGKILL at its n-th write to the save, for
// every n the run has. After each kill the store must be whole: the gift and the flag that it was
// paid are together or both missing, and the next start pays the gift exactly once.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using testsupport::Shell;

int FirstLaunchMoney() {
  std::ifstream in(std::string(MURKHOLD_ASSETS_DIR) + "/config/resources_config.json");
  return nlohmann::json::parse(in).at("firstLaunchPlayerMoney").get<int>();
}

// LeakSanitizer cannot check for leaks in a traced process, so sanitized runs skip that check here.
std::string Game(const std::filesystem::path& save) {
  return "env ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + std::string(MURKHOLD_BINARY) +
         " --headless --seconds 2 --save-dir " + save.string();
}

// "key|value" lines of the two keys that must agree.
std::string Stored(const std::filesystem::path& save) {
  return Shell("sqlite3 " + (save / "prefs.sqlite").string() +
               " \"select key || '|' || value from prefs where key in "
               "('c_wallet_0', 'arcade_idle_mechanic:is_first_launch') order by key\"")
      .output;
}

TEST(CrashConsistencyBinary, AKillAtEveryWriteLeavesAStoreTheNextStartTrusts) {
  if (Shell("strace -V").status != 0) GTEST_SKIP() << "strace is not installed (make deps installs it)";
  testsupport::TempAssets files;
  const std::filesystem::path probe = files.Root() / "probe";
  const testsupport::ShellResult counted =
      Shell("strace -f -qq -e trace=pwrite64 -o " + (files.Root() / "writes.txt").string() + " " + Game(probe));
  if (counted.status != 0) GTEST_SKIP() << "strace cannot trace here: " << counted.output;
  std::istringstream trace(testsupport::ReadFile(files.Root() / "writes.txt"));
  int writes = 0;
  for (std::string line; std::getline(trace, line);) writes += line.find("pwrite64(") != std::string::npos;
  ASSERT_GE(writes, 4) << "a first run writes its save several times";

  const int gift = FirstLaunchMoney();
  const std::string paid = "arcade_idle_mechanic:is_first_launch|0\nc_wallet_0|" + std::to_string(gift) + "\n";
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
    const std::filesystem::path save = files.Root() / ("save" + std::to_string(n));
    const testsupport::ShellResult killed =
        Shell("strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when=" + std::to_string(n) +
              " " + Game(save));
    EXPECT_NE(killed.status, 0) << "the run was not killed";
    const std::string left = Stored(save);
    EXPECT_TRUE(left.find("no such table") != std::string::npos || left.empty() || left == paid)
        << "half a frame was kept:\n"
        << left;
    const testsupport::ShellResult next = Shell(Game(save));
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(Stored(save), paid) << "the gift is paid exactly once";
  }
}

}  // namespace
