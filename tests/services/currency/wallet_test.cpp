// Wallets: amounts saved and committed on every change, change signals, the facade's moves of
// money, which wallets load at start, and the counters on screens.
#include "services/currency/wallet.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/log/log.h"

#include "platform/ecs/collection.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "screens/ui_core/screen_components.h"
#include "services/currency/wallet_ui.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// The fixture gives the engine an in-memory store and counts the signal entities in a world, so
// each change to a wallet can be checked in three places: the amount, the committed value and the
// signals. Wallets are built with only an id and perhaps a world, and find the store without being
// handed it. The tests go from a single wallet, through the facade that moves money between
// several, to the WalletUISystem that copies amounts into text counters when it finds a signal or
// a UIUpdate.
class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    auto owned = std::make_unique<engine::prefs::MemoryStore>();
    // The raw pointer is taken before ownership moves to the engine, and stays usable while the
    // engine keeps this store.
    store = owned.get();
    engine.SetPrefs(std::move(owned));
  }
  // Nothing in this fixture removes signals, so the count adds up over a whole test.
  int Signals() { return static_cast<int>(world.Filter<CurrencyChangedSignal>().End().Count()); }
  // What a relaunch would find: only committed values.
  int Saved(const std::string& key) { return store->Reopen()->GetInt(key, -12345); }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::prefs::MemoryStore* store = nullptr;
  engine::ecs::World world;
};

TEST_F(WalletTest, SettingTheAmountCommitsItAndSignalsTheChange) {
  Wallet wallet(&world, 0);
  EXPECT_EQ(wallet.SaveKey(), "c_wallet_0");
  wallet.SetAmount(75);
  EXPECT_EQ(wallet.Amount(), 75);
  EXPECT_EQ(Saved("c_wallet_0"), 75);
  EXPECT_EQ(Signals(), 1);
  wallet.SetAmount(80);
  EXPECT_EQ(Signals(), 2) << "one fresh signal entity per change";
}

TEST_F(WalletTest, AWalletWithoutWorldSavesSilently) {
  // Without a world there is nowhere to create a signal entity, yet the amount is still committed.
  Wallet wallet(2);
  wallet.SetAmount(9);
  EXPECT_EQ(Saved("c_wallet_2"), 9);
  EXPECT_EQ(Signals(), 0);
  wallet.SetWorld(&world);
  wallet.SetAmount(10);
  EXPECT_EQ(Signals(), 1);
}

TEST_F(WalletTest, TransitAllMovesEverythingAndSavesBoth) {
  Wallet from(&world, 1), to(&world, 0);
  from.SetAmount(5);
  to.SetAmount(7);
  from.TransitAll(to);
  EXPECT_EQ(to.Amount(), 12);
  EXPECT_EQ(from.Amount(), 0);
  EXPECT_EQ(Saved("c_wallet_0"), 12);
  EXPECT_EQ(Saved("c_wallet_1"), 0);
  // Two signals come from the setup calls and two from the move, one for each wallet it changes.
  EXPECT_EQ(Signals(), 4);
}

// A stored amount is outside input: whatever lies under the key, the wallet starts at 0 or above, and
// one line names the key when the value was ignored.
TEST_F(WalletTest, AStoredAmountThatIsNoCountOfMoneyIsReportedAndReadAsZero) {
  // The store function plants the raw value, amount is what the wallet must then hold, and
  // reported says whether a log line is due.
  struct Case {
    const char* name;
    std::function<void(engine::prefs::Store&)> store;
    int amount;
    bool reported;
  };
  // An absent key is normal on a first launch and is not reported. The text "42" is refused rather
  // than parsed, and 4.5 is not rounded.
  const std::vector<Case> cases = {
      {"absent", [](engine::prefs::Store&) {}, 0, false},
      {"a count", [](engine::prefs::Store& s) { s.SetInt("c_wallet_0", 42); }, 42, false},
      {"text", [](engine::prefs::Store& s) { s.SetString("c_wallet_0", "lots"); }, 0, true},
      {"a number as text", [](engine::prefs::Store& s) { s.SetString("c_wallet_0", "42"); }, 0, true},
      {"a fraction", [](engine::prefs::Store& s) { s.SetFloat("c_wallet_0", 4.5f); }, 0, true},
      {"negative", [](engine::prefs::Store& s) { s.SetInt("c_wallet_0", -300); }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's value, which would otherwise survive into a case that writes
    // nothing.
    store->DeleteAll();
    c.store(*store);
    // A new capture for each case starts the count at zero, so earlier reports do not add to it.
    engine::log::ScopedLogCapture log;
    Wallet wallet(&world, 0);
    wallet.Load();
    EXPECT_EQ(wallet.Amount(), c.amount);
    EXPECT_EQ(log.Count("\"c_wallet_0\""), c.reported ? 1 : 0);
  }
}

TEST_F(WalletTest, AWalletIsNeverNegative) {
  Wallet wallet(&world, 0);
  wallet.SetAmount(10);
  engine::log::ScopedLogCapture log;
  wallet.SetAmount(-3);
  EXPECT_EQ(wallet.Amount(), 0);
  // The clamped 0 replaces the committed 10; a refused change would have left 10 in both places.
  EXPECT_EQ(Saved("c_wallet_0"), 0);
  EXPECT_EQ(log.Count("never negative"), 1);
}

TEST_F(WalletTest, OnlyThePlayersWalletAndExtraWalletsLoadAtStart) {
  store->SetInt("c_wallet_0", 250);
  // Wallets 1 and 2 get stored amounts so that their zeros below show the values were skipped, not
  // missing.
  store->SetInt("c_wallet_1", 40);
  store->SetInt("c_wallet_2", 30);
  store->SetInt("c_wallet_3", 7);
  WalletsFacade facade(4, &world);
  EXPECT_EQ(facade.Player().Amount(), 250);
  EXPECT_EQ(facade.RoundReward().Amount(), 0);
  EXPECT_EQ(facade.OfflineEarnings().Amount(), 0);
  EXPECT_EQ(facade.Wallets()[3].Amount(), 7);
  EXPECT_EQ(Signals(), 0) << "loading raises no signal";
  // The id equals the index, which also ties each wallet to its save key.
  for (int id = 0; id < 4; ++id) EXPECT_EQ(facade.Wallets()[static_cast<std::size_t>(id)].ID(), id);

  facade.Load();  // an explicit load reads every wallet
  // The 40 is still in the store, so starting this wallet at 0 did not write that 0 over it.
  EXPECT_EQ(facade.RoundReward().Amount(), 40);
}

TEST_F(WalletTest, FacadeMovesMoneyBetweenItsWallets) {
  WalletsFacade facade(3);
  facade.Player().SetAmount(100);
  facade.AddRoundReward(20);
  facade.AddRoundReward(5);
  EXPECT_EQ(facade.RoundReward().Amount(), 25);
  // Adds the reward to the player, 100 + 25 = 125, but does not empty it; clearing is a separate
  // call.
  facade.TransitRewardToPlayer();
  EXPECT_EQ(facade.Player().Amount(), 125);
  EXPECT_EQ(facade.RoundReward().Amount(), 25) << "the reward keeps its value until cleared";
  facade.ClearReward();
  EXPECT_EQ(facade.RoundReward().Amount(), 0);
  facade.OfflineEarnings().SetAmount(30);
  // Unlike the reward transfer, this one empties its source: 125 + 30 = 155, and the earnings drop
  // to 0.
  facade.ConsumeOfflineEarnings();
  EXPECT_EQ(facade.Player().Amount(), 155);
  EXPECT_EQ(facade.OfflineEarnings().Amount(), 0);
  EXPECT_EQ(Saved("c_wallet_0"), 155);
  EXPECT_EQ(&facade.Get(WalletType::OfflineEarnings), &facade.OfflineEarnings());
}

TEST_F(WalletTest, BindWorldRedirectsTheSignals) {
  WalletsFacade facade(3);
  facade.Player().SetAmount(1);
  EXPECT_EQ(Signals(), 0);
  facade.BindWorld(&world);
  facade.RoundReward().SetAmount(1);
  EXPECT_EQ(Signals(), 1);
  engine::ecs::World other;
  facade.BindWorld(&other);
  facade.Player().SetAmount(2);
  // The first world keeps its one old signal and gets no new one, so binding replaces the earlier
  // world instead of adding to it.
  EXPECT_EQ(Signals(), 1);
  EXPECT_EQ(other.Filter<CurrencyChangedSignal>().End().Count(), 1u);
}

TEST_F(WalletTest, SumsStopAtTheIntRangeInsteadOfWrapping) {
  WalletsFacade facade(3);
  // One below the limit, so adding 10 would overflow a plain int sum, which is undefined behaviour
  // in C++.
  facade.Player().SetAmount(std::numeric_limits<int>::max() - 1);
  facade.AddRoundReward(10);
  facade.TransitRewardToPlayer();
  EXPECT_EQ(facade.Player().Amount(), std::numeric_limits<int>::max());
}

// Adds a facade bound to the world and a collection holding only WalletUISystem. The facade is
// declared before the collection, so it outlives the systems that were given a pointer to it.
class WalletUITest : public WalletTest {
 protected:
  WalletUITest() {
    systems.Inject<WalletsFacade>(&facade);
    systems.Add<WalletUISystem>();
  }
  // The "-" placeholder shows whether a system has written the text. The wallet type is set before
  // Init, and the null entity means the counter belongs to no screen.
  engine::ui::Text& NewCounter(WalletType type) {
    engine::SceneObject& object = engine.CreateObject("Counter");
    engine::ui::Text& text = object.AddComponent<engine::ui::Text>();
    text.text = "-";
    object.AddComponent<WalletUI>().Wallet = type;
    object.GetComponent<WalletUI>()->Init(world, engine::ecs::Entity::Null());
    return text;
  }
  // Stands in for the end-of-frame removal; without it, the next Run would find the same signals
  // and refresh again.
  void EndFrame() {
    for (engine::ecs::Entity e : world.Filter<CurrencyChangedSignal>().End()) world.DelEntity(e);
    for (engine::ecs::Entity e : world.Filter<UIUpdate>().End()) world.DelEntity(e);
  }

  WalletsFacade facade{3, &world};
  engine::ecs::SystemCollection systems{world, "currency"};
};

TEST_F(WalletUITest, EveryCounterShowsItsWalletInTheFrameOfTheChange) {
  engine::ui::Text& a = NewCounter(WalletType::Player);
  engine::ui::Text& b = NewCounter(WalletType::Player);
  engine::ui::Text& reward = NewCounter(WalletType::RoundReward);
  systems.Init();
  systems.Run();
  EXPECT_EQ(a.text, "-") << "nothing changed, nothing shown";

  facade.Player().SetAmount(1234);
  facade.RoundReward().SetAmount(5);
  // Both changes are waiting as separate signals, and one Run updates the counters of both
  // wallets.
  systems.Run();
  EXPECT_EQ(a.text, "1234");
  EXPECT_EQ(b.text, "1234");
  EXPECT_EQ(reward.text, "5");
  EndFrame();

  a.text = "stale";
  systems.Run();
  EXPECT_EQ(a.text, "stale") << "no refresh without a signal";
}

TEST_F(WalletUITest, AScreenMadeAfterAChangeShowsTheAmountOnItsUIUpdate) {
  systems.Init();
  facade.Player().SetAmount(60);
  systems.Run();
  // Drops the change signal before the late counter exists, so only the UIUpdate below can make it
  // show 60.
  EndFrame();
  engine::ui::Text& late = NewCounter(WalletType::Player);
  world.Add<UIUpdate>(world.NewEntity());
  systems.Run();
  EXPECT_EQ(late.text, "60");
}

TEST_F(WalletUITest, ACounterDestroyedWithItsScreenIsForgotten) {
  engine::ui::Text& gone = NewCounter(WalletType::Player);
  engine::ui::Text& kept = NewCounter(WalletType::Player);
  systems.Init();
  engine.Destroy(gone.Owner());
  // Destroy takes effect during a frame, so one must pass before the counter is really gone; after
  // that the reference gone must not be used.
  engine.Frame(1.f / 60);
  facade.Player().SetAmount(3);
  systems.Run();
  EXPECT_EQ(kept.text, "3");
  // One view is left of two: the destroyed counter took its own out of the world, so the system no
  // longer reaches its text.
  EXPECT_EQ(world.Filter<WalletUIView>().End().Count(), 1u);
}

}  // namespace
}  // namespace mh
