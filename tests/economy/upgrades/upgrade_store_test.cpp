// The upgrade store through the game's frame: opening on the player's activation, closing by the
// close button, by leaving and at the round's end; purchases checked against the wallet when they
// are made; and the buttons' views (prices, the max label, values in percent, carrier upgrades).
// Activations and the player's leaving are raised on the store as the zone systems raise them.
#include <gtest/gtest.h>

#include "economy/economy_world.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/upgrades/upgrade_completed_signal.h"
#include "economy/upgrades/upgrade_components.h"
#include "economy/upgrades/upgrade_store_widgets.h"
#include "economy/upgrades/upgrades_data.h"
#include "economy/zones/zone_components.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/ui_core/screen_components.h"
#include "services/input/joystick_config.h"

namespace mh::economy_test {
namespace {

using engine::ecs::Entity;

// Capacity at 10, 20, 40; a fractional one; a whole one; carriers and their capacity.
constexpr const char* kUpgrades = R"([
    {"upgradeId": 0, "description": "Capacity", "icon": "circle", "valueIncreasePerLevel": 5, "pricesByLevel": [10, 20, 40]},
    {"upgradeId": 7, "description": "Speed", "valueIncreasePerLevel": 0.05, "pricesByLevel": [5, 5, 5]},
    {"upgradeId": 9, "description": "Mining", "valueIncreasePerLevel": 5, "pricesByLevel": [5, 5, 5]},
    {"upgradeId": 2, "description": "Carriers", "valueIncreasePerLevel": 1, "pricesByLevel": [80]},
    {"upgradeId": 3, "description": "Carrier capacity", "valueIncreasePerLevel": 2, "pricesByLevel": [40]}])";

// Runs the upgrade store and its buttons through frames of a small economy world and compares what
// each frame leaves behind. A test raises activation, leaving, closing or purchase signals, calls
// Frame, and then reads the open tag, the wallet, the upgrade levels and the joystick flag;
// short-lived announcements are sampled in the callback given to Frame. Purchases runs one
// scenario over a table of wallets and requests. UpgradeButtons adds button views wired by hand,
// and ButtonValues feeds them a table of levels and base values.
class UpgradeStore_ : public EconomyWorld {
 protected:
  // The player's capacity of 10 is the base on which the purchase test expects one level of
  // upgrade 0 to add 5.
  UpgradeStore_() : EconomyWorld(0.5f, "[]", kUpgrades), player(MakeHolder(HolderSetup("Player").Player().Capacity(10))) {
    store = world.NewEntity();
    // The same number comes back as the ID of the requested screen, which is how the opening test
    // recognises this store's screen.
    world.Add<UpgradeStore>(store).UpgradeStoreId = 5;
    // A pointer to the loaded asset is kept, not a copy, so a change of isEnabled made by the
    // store during a frame shows up here.
    joystick = &engine.Assets().Load<JoystickConfig>("config/joystick_config.json");
  }

  // GetOrAdd lets a test raise the activation again whether or not an earlier signal is still on
  // the store.
  void Activate() { world.GetOrAdd<ActivateZoneSignal>(store).ActivatedBy = {player.entity}; }
  void Leave() { world.GetOrAdd<EndInteractionSignal>(store).InteractorEntity = player.entity; }
  // The store layer's screen requests made so far (no screen system runs here); every request
  // is taken away.
  std::vector<int> TakeScreenRequests() {
    std::vector<int> ids;
    std::vector<Entity> requests;
    for (Entity e : world.Filter<ShowScreenTag>().End()) {
      // Requests for other layers are left out of the result but are still collected for deletion.
      if (world.Get<ShowScreenTag>(e).Layer == kUpgradeStoreLayer) ids.push_back(world.Get<ShowScreenTag>(e).ID);
      requests.push_back(e);
    }
    // Deletion waits until the filter has been walked, so the set of entities does not change
    // under the loop.
    for (Entity e : requests) world.DelEntity(e);
    return ids;
  }
  bool Open() { return world.Has<ShopIsOpenedTag>(store); }
  int Wallet() { return wallets.Player().Amount(); }
  void SetWallet(int amount) { wallets.Player().SetAmount(amount); }
  // Each call puts the request on an entity of its own, so two calls before one Frame give two
  // separate purchases. The target is an absolute level, not a number of levels to add, and the
  // wallet is not looked at here.
  void Buy(int id, int target) {
    MakeUpgradeSignal& s = world.Add<MakeUpgradeSignal>(world.NewEntity());
    s.UpgradeId = id;
    s.TargetLevel = target;
  }

  Holder player;
  Entity store;
  JoystickConfig* joystick = nullptr;
};

// Closing by the button holds until the player leaves: an activation while still in the zone is
// ignored, and Leave followed by Activate opens the store again. Each TakeScreenRequests empties
// the list, so every later check sees just the requests made since the previous one.
TEST_F(UpgradeStore_, ThePlayersActivationOpensTheStoreOnceAndTheCloseButtonClosesItUntilThePlayerComesBack) {
  bool opened = false;
  Activate();
  Frame([&] { opened = world.Has<OpenedShopSignal>(store); });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Open());
  EXPECT_EQ(TakeScreenRequests(), std::vector<int>{5}) << "its screen on the store layer";
  EXPECT_FALSE(joystick->isEnabled) << "the joystick is off while it is open";

  Activate();
  Frame();
  EXPECT_TRUE(TakeScreenRequests().empty()) << "an open store does not open again";

  // The close request sits on its own entity rather than on the store, as the store has to find it
  // without being told which entity carries it.
  world.Add<CloseShopTag>(world.NewEntity());  // the close button
  bool closed = false;
  Frame([&] { closed = world.Has<ClosedShopSignal>(store); });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Open());
  EXPECT_EQ(TakeScreenRequests(), std::vector<int>{ShowScreenTag::kHide});
  EXPECT_TRUE(joystick->isEnabled);
  // Entities with UpgradeStore are excluded, so the check is about the separate request entity and
  // not about tags on the store.
  EXPECT_TRUE(world.Filter<CloseShopTag>().Exc<UpgradeStore>().End().Empty()) << "the request is gone";

  Activate();  // still standing in the zone
  Frame();
  EXPECT_FALSE(Open()) << "closed by its button, it stays closed while the player stays";
  // Leaving is what lets the next activation open the store; without this step the last
  // expectation would fail.
  Leave();
  Frame();
  EXPECT_TRUE(TakeScreenRequests().empty()) << "leaving a closed store closes nothing";
  EXPECT_TRUE(joystick->isEnabled);
  Activate();  // back in
  Frame();
  EXPECT_TRUE(Open());
}

// The same store is closed twice, first by the leaving signal and then by the failed round.
// Between the two it opens at the first new activation, because leaving, unlike the close button,
// does not hold it shut.
TEST_F(UpgradeStore_, LeavingTheZoneOrTheRoundsEndClosesTheStore) {
  Activate();
  Frame();
  // Discards the opening request, so that the comparison after Leave sees the hide request alone.
  TakeScreenRequests();
  Leave();
  Frame();
  EXPECT_FALSE(Open());
  EXPECT_EQ(TakeScreenRequests(), std::vector<int>{ShowScreenTag::kHide});

  Activate();
  Frame();
  ASSERT_TRUE(Open());
  // No leaving signal or close request is raised here, so the new state alone has to close the
  // store in the next frame.
  StateFactory::CreateState<RoundFailedState>(world);
  Frame();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(joystick->isEnabled);
}

// The carrier's activation is raised on the store exactly as the player's would be, so the refusal
// has to come from who activated it. The lock is then added and tried with the player, who would
// otherwise be let in.
TEST_F(UpgradeStore_, OnlyThePlayerOpensAndALockedStoreStaysShut) {
  Holder carrier = MakeHolder(HolderSetup("Carrier"));
  world.GetOrAdd<ActivateZoneSignal>(store).ActivatedBy = {carrier.entity};
  Frame();
  EXPECT_FALSE(Open());
  world.Add<LockedTag>(store);
  Activate();
  Frame();
  EXPECT_FALSE(Open());
}

// The first level of upgrade 0 costs 10, so a wallet of 15 keeps 5, and one level at 5 per level
// lifts the capacity from 10 to 15.
TEST_F(UpgradeStore_, APurchasePaysThePriceSavesAndAnnouncesTheLevel) {
  SetWallet(15);
  Buy(0, 1);
  bool announced = false;
  Frame([&] {
    // The flag keeps the verdict on the last signal seen, which is enough because a single
    // purchase was requested.
    for (Entity e : world.Filter<UpgradeCompletedSignal>().End())
      announced = world.Get<UpgradeCompletedSignal>(e).UpgradeId == 0 && world.Get<UpgradeCompletedSignal>(e).NewLevel == 1;
  });
  EXPECT_EQ(Wallet(), 5);
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 1);
  EXPECT_TRUE(announced);
  EXPECT_EQ(player.inventory->GetMaxCapacityWithUpgrades(), 10 + 5) << "the player's capacity reads it at once";
  EXPECT_EQ(IdleGameSaveLoader::GetCurrentUpgradeLevels()[0], 1) << "held for the save written this frame";
}

// One row of the purchase table. Levels before and after are those of upgrade 0, whichever upgrade
// the requests name.
struct PurchaseCase {
  const char* name;
  int wallet;
  int levelBefore;
  std::vector<std::pair<int, int>> purchases;  // id, target level, all in one frame
  int wantedLevel;
  int wantedWallet;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* out) { *out << c.name; }

// The parameter comes in through WithParamInterface because the fixture already brings its own
// test base class; TestWithParam would add a second one.
class Purchases : public UpgradeStore_, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchases, AreCheckedAgainstTheWalletAndTheLevelsWhenMade) {
  const PurchaseCase& c = GetParam();
  // Earlier levels are set directly instead of bought, one after another, so they need no money.
  // The frame that follows lets the world handle their signals before the wallet is set for the
  // case.
  for (int level = 1; level <= c.levelBefore; ++level) ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, level, world));
  Frame();
  SetWallet(c.wallet);
  // All requests are queued before the single frame, so a later one meets the wallet and level
  // left by those before it.
  for (auto [id, target] : c.purchases) Buy(id, target);
  Frame();
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), c.wantedLevel);
  EXPECT_EQ(Wallet(), c.wantedWallet);
  // Guards the rule that a wallet is never overdrawn, even if a row's expected amount were wrong.
  EXPECT_GE(Wallet(), 0);
}

// With 25 in the wallet the first request takes 10, and the second needs 20 but finds 15, so it is
// refused. With 100 and the same target twice, the second finds level 1 already reached and the
// wallet stays at 90. Upgrade 0 has three prices, so target 4 has no price to pay, from level 3 or
// from level 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Purchases,
    ::testing::Values(PurchaseCase{"EnoughMoney", 15, 0, {{0, 1}}, 1, 5},
                      PurchaseCase{"TwoClicksOfOneFrameBuyOneLevel", 100, 0, {{0, 1}, {0, 1}}, 1, 90},
                      PurchaseCase{"TheWalletWasSpentSinceTheClick", 9, 0, {{0, 1}}, 0, 9},
                      PurchaseCase{"TwoClicksTheSecondUnaffordable", 25, 0, {{0, 1}, {0, 2}}, 1, 15},
                      PurchaseCase{"AtTheLastLevel", 100, 3, {{0, 4}}, 3, 100},
                      PurchaseCase{"ATargetBeyondTheLastLevelIsRefusedAndCostsNothing", 100, 2, {{0, 4}}, 2, 100},
                      PurchaseCase{"AnUpgradeTheStoreDoesNotSell", 100, 0, {{42, 1}}, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// A button of the store screen, made as the screen makes it.
struct ButtonParts {
  // These pointers are borrowed: the components live on objects created in the engine, and this
  // struct frees nothing.
  UpgradeButtonComponent* component = nullptr;
  engine::ui::Text* description = nullptr;
  engine::ui::Text* price = nullptr;
  engine::ui::Button* button = nullptr;
  engine::ui::Image* icon = nullptr;
  engine::ui::Text* from = nullptr;
  engine::ui::Text* to = nullptr;
  FromToCounter* counter = nullptr;
  engine::ui::Text* max = nullptr;
};

class UpgradeButtons : public UpgradeStore_ {
 protected:
  // Builds each part on its own scene object, so the active flag of the buy button, the counter
  // and the max label can be checked independently. References and wallets are set before Init,
  // because the tests read the description, icon and price as soon as Make returns.
  ButtonParts Make(int id) {
    ButtonParts p;
    engine::SceneObject& row = engine.CreateObject("Row");
    p.component = &row.AddComponent<UpgradeButtonComponent>();
    p.description = &engine.CreateObject("Description").AddComponent<engine::ui::Text>();
    p.price = &engine.CreateObject("Price").AddComponent<engine::ui::Text>();
    engine::SceneObject& buy = engine.CreateObject("Buy");
    buy.AddComponent<engine::ui::Image>();
    p.button = &buy.AddComponent<engine::ui::Button>();
    p.icon = &engine.CreateObject("Icon").AddComponent<engine::ui::Image>();
    engine::SceneObject& values = engine.CreateObject("Values");
    p.from = &engine.CreateObject("From").AddComponent<engine::ui::Text>();
    p.to = &engine.CreateObject("To").AddComponent<engine::ui::Text>();
    p.counter = &values.AddComponent<FromToCounter>();
    // The two labels sit on objects other than the counter's own, so they have to be handed to it.
    p.counter->SetLabels(p.from, p.to);
    p.max = &engine.CreateObject("Max").AddComponent<engine::ui::Text>();
    p.component->upgradeId = id;
    p.component->upgradesConfig = &engine.Assets().Load<UpgradesConfig>("config/upgrades_config.json");
    p.component->descriptionText = p.description;
    p.component->priceText = p.price;
    p.component->button = p.button;
    p.component->upgradeIcon = p.icon;
    p.component->fromToCounter = p.counter;
    p.component->upgradeMaxText = p.max;
    p.component->SetWallets(&wallets);
    p.component->Init(world, Entity::Null());
    return p;
  }
};

// The next price is the entry at the current level: at level 2 that is the third price, 40. At
// level 3 the list of three is used up, so the button and the counter give way to the max label.
TEST_F(UpgradeButtons, ShowThePriceOfTheNextLevelAndTheMaxLabelAtTheLast) {
  ButtonParts b = Make(0);
  EXPECT_EQ(b.description->text, "Capacity");
  EXPECT_EQ(b.icon->sprite, "circle");
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, 2, world));
  Frame();  // the game's refresh on the completed upgrade
  // The argument is the base value that the counter adds the upgrade to; it has no influence on
  // the price or the max label.
  b.component->UpdateButtonView(0);
  EXPECT_EQ(b.price->text, "40");
  EXPECT_TRUE(b.button->Owner().ActiveSelf());
  EXPECT_FALSE(b.max->Owner().ActiveSelf());
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(0, 3, world));
  // No frame has run since the level changed, so the view is refreshed by this call.
  b.component->UpdateButtonView(0);
  EXPECT_TRUE(b.max->Owner().ActiveSelf()) << "at the last level";
  EXPECT_FALSE(b.button->Owner().ActiveSelf());
  EXPECT_FALSE(b.counter->Owner().ActiveSelf());
}

// The counter shows the base plus the increase times the level, then the same for one level more.
// Upgrade 9 at level 2 with a base of 20 gives 20 + 5 * 2 = 30, and 35 after the next purchase.
struct ValuesCase {
  const char* name;
  int id;
  int level;
  float base;
  const char* from;
  const char* to;
};

void PrintTo(const ValuesCase& c, std::ostream* out) { *out << c.name; }

class ButtonValues : public UpgradeButtons, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(ButtonValues, ShowTheValueBeforeAndAfterTheNextLevel) {
  const ValuesCase& c = GetParam();
  ButtonParts b = Make(c.id);
  // Level 0 is where every upgrade starts, so there is nothing to set for it.
  if (c.level > 0) {
    ASSERT_TRUE(UpgradesData::SetCurrentLevel(c.id, c.level, world));
  }
  b.component->UpdateButtonView(c.base);
  EXPECT_EQ(b.from->text, c.from);
  EXPECT_EQ(b.to->text, c.to);
}

// A fractional increase is shown in percent and a whole one as it is: two levels of 0.05 read 10%,
// and the third would make 15%.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonValues,
    ::testing::Values(ValuesCase{"FractionalInPercent", 7, 2, 0.f, "10%", "15%"},
                      ValuesCase{"WholeWithABase", 9, 2, 20.f, "30", "35"},
                      // The base is shown in the same unit as the increase: 0.5 + 0.05 is 55 %.
                      ValuesCase{"FractionalWithABaseInTheSameUnit", 7, 1, 0.5f, "55%", "60%"},
                      ValuesCase{"NothingBoughtYet", 0, 0, 20.f, "20", "25"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeButtons, AreInteractableOnlyWithThePriceInTheWalletAndACarrierForCarrierUpgrades) {
  // The wallet is filled before the buttons are made, since their interactable flag is read right
  // after Make with no frame in between.
  SetWallet(100);
  ButtonParts capacity = Make(0);
  ButtonParts carrierCapacity = Make(3);
  EXPECT_TRUE(capacity.button->interactable);
  EXPECT_EQ(carrierCapacity.price->text, "40") << "its price is shown";
  EXPECT_FALSE(carrierCapacity.button->interactable) << "no carrier bought yet";
  // The carrier upgrade is set directly, not bought, so the wallet still holds 100 and the price
  // of 40 stays covered; the missing carrier was the one thing blocking the button.
  ASSERT_TRUE(UpgradesData::SetCurrentLevel(UpgradesData::AddCarrierUpgradeId, 1, world));
  carrierCapacity.component->UpdateButtonView(0);
  EXPECT_TRUE(carrierCapacity.button->interactable);

  SetWallet(5);
  Frame();  // the wallet changed: every button is refreshed
  EXPECT_FALSE(capacity.button->interactable) << "5 is below the price of 10";
  // Holding exactly the price is enough, so the comparison has to include equality.
  SetWallet(10);
  Frame();
  EXPECT_TRUE(capacity.button->interactable);
}

// A click only asks: it creates a request with the next level as its target and leaves wallet and
// level alone until a frame handles it. With 9 against a price of 10 no request is made at all.
TEST_F(UpgradeButtons, AClickAsksForTheNextLevelOnlyWhenTheWalletHoldsThePrice) {
  ButtonParts b = Make(0);
  SetWallet(9);
  b.component->UpgradeClicked();
  EXPECT_TRUE(world.Filter<MakeUpgradeSignal>().End().Empty());
  SetWallet(10);
  b.component->UpgradeClicked();
  int requests = 0;
  for (Entity e : world.Filter<MakeUpgradeSignal>().End()) {
    EXPECT_EQ(world.Get<MakeUpgradeSignal>(e).UpgradeId, 0);
    EXPECT_EQ(world.Get<MakeUpgradeSignal>(e).TargetLevel, 1);
    ++requests;
  }
  EXPECT_EQ(requests, 1);
  // The frame pays 10 out of 10, raises the level to 1 and refreshes the button, so the price
  // reads 20 without a call to UpdateButtonView.
  Frame();
  EXPECT_EQ(UpgradesData::GetCurrentLevel(0), 1);
  EXPECT_EQ(Wallet(), 0);
  EXPECT_EQ(b.price->text, "20") << "refreshed for the next level";
}

}  // namespace
}  // namespace mh::economy_test
