// A crash at any moment leaves a store the next start can trust. The real game runs its first
// seconds (the first launch's gift, the level's inventories, a round started) on a store that
// records what it held after every written batch, each the state a crash right then would leave.
// Each is then started from: the gift is never paid twice, and no batch holds half a frame (the
// gift without the flag that says it was paid).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/save_load/idle_game_save_loader.h"
#include "economy/save_load/save_paths.h"
#include "frame/states/game_states.h"
#include "platform/prefs/memory_store.h"
#include "support/game_scene.h"

namespace mh {
namespace {

int FirstLaunchMoney() {
  std::ifstream in(std::string(MURKHOLD_ASSETS_DIR) + "/config/resources_config.json");
  return nlohmann::json::parse(in).at("firstLaunchPlayerMoney").get<int>();
}

// A game on `store`, run for `frames` frames; what it then committed.
std::unique_ptr<engine::prefs::MemoryStore> Play(std::unique_ptr<engine::prefs::MemoryStore> store, int frames,
                                                 std::vector<std::unique_ptr<engine::prefs::MemoryStore>>* crashes) {
  IdleGameSaveLoader::Forget();
  testsupport::GameScene game;
  if (crashes)
    store->OnWritten([crashes](const engine::prefs::MemoryStore& written) { crashes->push_back(written.Reopen()); });
  engine::prefs::MemoryStore* live = store.get();
  game.engine.SetPrefs(std::move(store));
  EXPECT_TRUE(game.Run());
  game.Frames(frames);
  if (crashes) {
    // A round started, so the round's saves are among the crash points too.
    StateFactory::CreateState<GamePlayState>(*game.Runner()->World());
    game.Frames(30);
  }
  auto committed = live->Reopen();
  IdleGameSaveLoader::Forget();
  return committed;
}

TEST(CrashConsistency, EveryWrittenBatchIsAWholeFrameAndTheGiftIsPaidOnce) {
  const int gift = FirstLaunchMoney();
  ASSERT_GT(gift, 0);
  std::vector<std::unique_ptr<engine::prefs::MemoryStore>> crashes;
  Play(std::make_unique<engine::prefs::MemoryStore>(), 120, &crashes);
  ASSERT_GE(crashes.size(), 2u) << "a short run writes several times";

  for (std::size_t i = 0; i < crashes.size(); ++i) {
    SCOPED_TRACE("crash after written batch " + std::to_string(i + 1) + " of " + std::to_string(crashes.size()));
    const engine::prefs::MemoryStore& left = *crashes[i];
    const bool paid = left.HasKey("c_wallet_0");
    const bool flagged = left.GetInt(SavePaths::FirstLaunchKey(), 1) == 0;
    EXPECT_EQ(paid, flagged) << "the gift and its flag are one frame's changes";
    auto after = Play(left.Reopen(), 60, nullptr);
    EXPECT_EQ(after->GetInt("c_wallet_0", -1), gift) << "paid exactly once";
    EXPECT_EQ(after->GetInt(SavePaths::FirstLaunchKey(), 1), 0);
  }
}

}  // namespace
}  // namespace mh
