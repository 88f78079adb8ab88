// Paying an unlockable zone through the game's frame: slices, the wallet, the saved remaining
// cost after each slice, the fill and the price, and the unlock after its delay. Activations are
// raised on the zone as the zone systems raise them.
#include <gtest/gtest.h>

#include "economy/economy_world.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/paying/unlock_progress_component.h"
#include "economy/zones/zone_components.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mh::economy_test {
namespace {

using engine::ecs::Entity;

// Zone 0 costs 100 in three slices, zone 1 costs 50 paid at once (no steps); the animations and
// the delay before the unlock take two frames.
constexpr const char* kUnlockables = R"([{"unlockableId": 0, "unlockCost": 100, "numberOfStepsToUnlock": 3},
    {"unlockableId": 1, "unlockCost": 50, "numberOfStepsToUnlock": 0}])";

// What a test holds of one zone. The pointers are borrowed: the engine owns the objects and their
// components, so `object` and `progress` must not be read once the zone's object is destroyed.
// `guarded`, `price` and `fill` sit on objects of their own.
struct Zone {
  Entity entity;
  engine::SceneObject* object = nullptr;
  engine::SceneObject* guarded = nullptr;
  UnlockProgressComponent* progress = nullptr;
  engine::ui::Text* price = nullptr;
  engine::ui::Image* fill = nullptr;
};

// Fixture with one player and zones made on demand. A test sets the wallet, raises an activation
// and runs a frame; a slice is paid in that frame, while the animation and the unlock need further
// frames.
class Unlocking : public EconomyWorld {
 protected:
  // The base class is built first, so the world is ready when the player's holder is made in it.
  Unlocking() : EconomyWorld(0.5f, kUnlockables), player(MakeHolder(HolderSetup("Player").Player())) {}

  // Builds a zone in code and spawns it on a new entity. Saved costs must be set before this call,
  // because the zone takes its starting state from them here, without waiting for a frame.
  Zone MakeZone(int id) {
    Zone z;
    z.object = &engine.CreateObject("Unlockable" + std::to_string(id));
    auto& element = z.object->AddComponent<ViewElement>();
    z.progress = &z.object->AddComponent<UnlockProgressComponent>();
    z.progress->unlockableId = id;
    z.progress->unlockablesConfig = &engine.Assets().Load<UnlockablesConfig>("config/unlockables_config.json");
    z.guarded = &engine.CreateObject("Guarded" + std::to_string(id));
    z.progress->objectsToUnlock.emplace_back(z.guarded);
    // Every zone gets objects with these same names, so tests reach them through the returned
    // pointers and not by name.
    z.price = &engine.CreateObject("Price").AddComponent<engine::ui::Text>();
    z.fill = &engine.CreateObject("Fill").AddComponent<engine::ui::Image>();
    z.progress->remainingCostText = z.price;
    z.progress->progressFill = z.fill;
    element.AddViewComponent(*z.progress);
    z.entity = world.NewEntity();
    // Spawning comes last: tests read the price, the fill and the guarded object straight after
    // this, so the config and all references have to be in place by now.
    element.Spawn(z.entity, world);
    return z;
  }
  // One call pays at most one slice, however many frames follow. GetOrAdd lets it be repeated on
  // an entity that still carries the signal, and the list of activators is replaced, not extended.
  void Activate(const Zone& z) { world.GetOrAdd<ActivateZoneSignal>(z.entity).ActivatedBy = {player.entity}; }
  int Wallet() { return wallets.Player().Amount(); }
  void SetWallet(int amount) { wallets.Player().SetAmount(amount); }

  Holder player;
};

// A slice is the cost divided by the steps, rounded up: 100 / 3 gives 34. The last slice is cut to
// what is left, 100 - 34 - 34 = 32, so the wallet loses exactly 100.
TEST_F(Unlocking, ACostOfHundredInThreeStepsIsPaidInSlicesOf34And34And32EachSaved) {
  Zone z = MakeZone(0);
  SetWallet(1000);
  EXPECT_EQ(z.progress->MaxMoneySpendAtATime(), 34);
  EXPECT_FALSE(z.guarded->ActiveSelf()) << "hidden while locked";
  EXPECT_TRUE(world.Has<UnlockProgress>(z.entity));
  EXPECT_TRUE(world.Has<UnlockableZoneTag>(z.entity));
  struct Slice {
    int wallet, remaining, saved;
  };
  for (Slice want : {Slice{966, 66, 66}, Slice{932, 32, 32}, Slice{900, 0, 0}}) {
    Activate(z);
    Frame();
    EXPECT_EQ(Wallet(), want.wallet);
    EXPECT_EQ(z.progress->GetRemainingCost(), want.remaining);
    EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), want.saved);
  }
  EXPECT_TRUE(z.progress->Unlocked());
  EXPECT_TRUE(z.object->ActiveSelf()) << "the unlock waits for its delay";

  Activate(z);  // a second activation before the delayed unlock
  Frame();
  EXPECT_EQ(Wallet(), 900) << "nothing more is paid";
  // The unlock comes 0.25 s after the last slice, in the second or third frame from it.
  int signals = 0;
  // The signal is sampled inside the frame, since it may be gone once the frame has ended. One
  // frame of the delay has already run above, and the exact count of 1 also fails if the signal
  // stays for a second frame.
  for (int i = 0; i < 3; ++i) Frame([&] { signals += world.Has<UnlockedSignal>(z.entity) ? 1 : 0; });
  EXPECT_EQ(signals, 1) << "raised once, for one frame";
  EXPECT_FALSE(z.object->ActiveSelf()) << "the zone hides itself";
  EXPECT_TRUE(z.guarded->ActiveSelf()) << "and shows what it guarded";
  EXPECT_FALSE(world.Has<UnlockProgress>(z.entity));
  EXPECT_FLOAT_EQ(z.fill->FillAmount(), 1.f);
  EXPECT_EQ(z.price->text, "0");
}

// A slice is limited by the wallet too: with 20 held, the slice of 34 becomes 20 and 80 remains.
// The second activation finds 0 and must leave both the zone's cost and the saved one untouched.
TEST_F(Unlocking, AShortWalletPaysWhatItHoldsAndAnEmptyOneNothing) {
  Zone z = MakeZone(0);
  SetWallet(20);
  Activate(z);
  Frame();
  EXPECT_EQ(Wallet(), 0);
  EXPECT_EQ(z.progress->GetRemainingCost(), 80);
  Activate(z);
  Frame();
  EXPECT_EQ(z.progress->GetRemainingCost(), 80);
  EXPECT_EQ(IdleGameSaveLoader::GetRemainingCost(0), 80);
}

TEST_F(Unlocking, ThePriceCountsDownAndTheFillGrowsOverTheStepDuration) {
  Zone z = MakeZone(0);
  EXPECT_EQ(z.price->text, "100");
  EXPECT_FLOAT_EQ(z.fill->FillAmount(), 0.f);
  SetWallet(1000);
  Activate(z);
  Frame();
  // Strict bounds on both sides show that the values are moving: the fill between 0 and 34 / 100,
  // the price between 100 and 66.
  Frame();  // half of the 0.25 s
  EXPECT_GT(z.fill->FillAmount(), 0.f);
  EXPECT_LT(z.fill->FillAmount(), 0.34f);
  const int shown = std::stoi(z.price->text);
  EXPECT_GT(shown, 66);
  EXPECT_LT(shown, 100);
  Frame();
  Frame();
  EXPECT_NEAR(z.fill->FillAmount(), 0.34f, 1e-5f);
  EXPECT_EQ(z.price->text, "66");
}

// A saved 0 means paid, unlike no saved cost, which starts at the full price. For the other zone
// the fill is the paid share, 1 - 40 / 100 = 0.6.
TEST_F(Unlocking, AZoneSavedAsPaidStartsUnlockedAndAHalfPaidOneShowsItsFillAtOnce) {
  IdleGameSaveLoader::SetRemainingCost(0, 40);
  IdleGameSaveLoader::SetRemainingCost(1, 0);
  Zone half = MakeZone(0);
  Zone paid = MakeZone(1);
  EXPECT_EQ(half.progress->GetRemainingCost(), 40);
  EXPECT_FLOAT_EQ(half.fill->FillAmount(), 0.6f) << "no animation";
  EXPECT_EQ(half.price->text, "40");
  EXPECT_FALSE(paid.object->ActiveSelf());
  EXPECT_TRUE(paid.guarded->ActiveSelf());
  EXPECT_FALSE(world.Has<UnlockProgress>(paid.entity));
  bool signalled = false;
  Frame([&] { signalled = world.Has<UnlockedSignal>(paid.entity); });
  EXPECT_FALSE(signalled) << "it was unlocked before this launch";
}

// Zero steps must not be used as a divisor: the slice is then the whole cost, and 70 - 50 leaves
// 20.
TEST_F(Unlocking, AZoneWithoutStepsIsPaidInOneSlice) {
  Zone z = MakeZone(1);
  EXPECT_EQ(z.progress->MaxMoneySpendAtATime(), 50);
  SetWallet(70);
  Activate(z);
  Frame();
  EXPECT_EQ(Wallet(), 20);
  EXPECT_TRUE(z.progress->Unlocked());
}

TEST_F(Unlocking, AZoneDestroyedDuringTheDelayNeverUnlocks) {
  Zone z = MakeZone(1);
  // The guarded object is separate from the zone's, so it outlives the zone and can show whether a
  // late unlock still fired.
  engine::SceneObject* guarded = z.guarded;
  SetWallet(50);
  Activate(z);
  Frame();
  ASSERT_TRUE(z.progress->Unlocked());
  engine.Destroy(*z.object);  // the level changes
  world.DelEntity(z.entity);
  // Three frames outlast the 0.25 s delay, so a pending unlock would have come by now.
  Frame();
  Frame();
  Frame();
  EXPECT_FALSE(guarded->ActiveSelf());
}

// The wallet could cover a slice of 34, so only who activated the zone can keep it from being
// paid.
TEST_F(Unlocking, OnlyThePlayerPays) {
  Zone z = MakeZone(0);
  Holder carrier = MakeHolder(HolderSetup("Carrier"));
  SetWallet(100);
  world.GetOrAdd<ActivateZoneSignal>(z.entity).ActivatedBy = {carrier.entity};
  Frame();
  EXPECT_EQ(Wallet(), 100);
  EXPECT_EQ(z.progress->GetRemainingCost(), 100);
}

}  // namespace
}  // namespace mh::economy_test
