// The game binary restores the wallets from its save folder on every launch.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/temp_assets.h"

namespace {

int RunGame(const std::string& args, std::string& output) {
  std::string command = std::string(MURKHOLD_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int raw = pclose(pipe);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

nlohmann::json Snapshot(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

std::string Sqlite(const std::filesystem::path& db, const std::string& sql) {
  std::string out;
  FILE* pipe = popen(("sqlite3 " + db.string() + " \"" + sql + "\"").c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(WalletBinary, TheSavedPlayersMoneyIsBackAfterARestartAndTheRoundRewardStartsAtZero) {
  testsupport::TempAssets save;
  const std::filesystem::path state = save.Root() / "s.json", db = save.Root() / "prefs.sqlite";
  const std::string args = "--headless --seconds 2 --state-out " + state.string() + " --save-dir " + save.Root().string();
  std::string log;
  ASSERT_EQ(RunGame(args, log), 0) << log;
  const nlohmann::json first = Snapshot(state)["wallets"];
  ASSERT_TRUE(first.is_array()) << Snapshot(state).dump();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1], 0);
  EXPECT_EQ(first[2], 0);
  // Whatever the first launch gave the player is already in the save.
  if (first[0] != 0) {
    EXPECT_EQ(Sqlite(db, "select value from prefs where key = 'c_wallet_0'"), first[0].dump() + "\n");
  }

  // What an earlier session left behind.
  Sqlite(db, "insert or replace into prefs values('c_wallet_0', 250), ('c_wallet_1', 40), ('c_wallet_2', 15)");
  ASSERT_EQ(RunGame(args, log), 0) << log;
  EXPECT_EQ(Snapshot(state)["wallets"], nlohmann::json::parse("[250, 0, 0]"));
  EXPECT_EQ(Sqlite(db, "select value from prefs where key = 'c_wallet_0'"), "250\n");

  ASSERT_EQ(RunGame(args, log), 0) << log;
  EXPECT_EQ(Snapshot(state)["wallets"], nlohmann::json::parse("[250, 0, 0]")) << "and on every later launch";
}

}  // namespace
