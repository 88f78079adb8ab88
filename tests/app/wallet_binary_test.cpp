// The game binary restores the wallets from its save folder on every launch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Appends to `output` rather than replacing it, so a failed later launch also prints what the
// earlier ones wrote.
int RunGame(const std::string& args, std::string& output) {
  testsupport::ShellResult result = testsupport::RunGame(args);
  output += result.output;
  return result.status;
}

nlohmann::json Snapshot(const std::filesystem::path& path) { return nlohmann::json::parse(testsupport::ReadFile(path)); }

// The SQL is passed inside shell double quotes: it may hold single quotes, but not double ones.
// The result keeps the newline sqlite3 prints after a row, which is why the expected values end in
// one.
std::string Sqlite(const std::filesystem::path& db, const std::string& sql) {
  return testsupport::Shell("sqlite3 " + db.string() + " \"" + sql + "\"").output;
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
  // Of the stored 250, 40 and 15 only the first comes back; the other two wallets start at 0
  // whatever the save holds.
  ASSERT_EQ(RunGame(args, log), 0) << log;
  EXPECT_EQ(Snapshot(state)["wallets"], nlohmann::json::parse("[250, 0, 0]"));
  EXPECT_EQ(Sqlite(db, "select value from prefs where key = 'c_wallet_0'"), "250\n");

  // The database is not touched before this launch, so it also shows that the previous one left
  // the 250 in place.
  ASSERT_EQ(RunGame(args, log), 0) << log;
  EXPECT_EQ(Snapshot(state)["wallets"], nlohmann::json::parse("[250, 0, 0]")) << "and on every later launch";
}

}  // namespace
