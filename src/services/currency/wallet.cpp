/*
 * Holds money amounts and keeps them in the preferences store. Changes made through Add,
 * TransitAll and the facade's helpers all end in SetAmount, which clamps, signals and saves, while
 * Load writes the amount directly and so stays silent.
 */
#include "services/currency/wallet.h"

#include <limits>
#include <optional>
#include <string>

#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "services/prefs/stored_int.h"

namespace mh {

namespace {

// Sums of money stop at the int range instead of wrapping into a negative balance.
int AddMoney(int a, int b) {
  // Added in 64 bits because the int sum could overflow: 2000000000 + 500000000 gives 2500000000,
  // which is returned as 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

// Signals and saves even when the value is unchanged.
void Wallet::SetAmount(int value) {
  if (value < 0) {
    engine::log::Error("Wallet " + std::to_string(_id) + ": an amount of " + std::to_string(value) +
                       " was asked for; a wallet is never negative, so it holds 0");
    value = 0;
  }
  _amount = value;
  if (_world != nullptr) _world->Add<CurrencyChangedSignal>(_world->NewEntity());
  Save();
}

// A negative amount withdraws, but nothing checks the balance first: 30 with -50 added gives -20,
// which SetAmount logs and stores as 0. Callers must check that the money is there.
void Wallet::Add(int amount) { SetAmount(AddMoney(_amount, amount)); }

std::string Wallet::SaveKey() const { return WALLET_SAVE_KEY + std::to_string(_id); }

void Wallet::Save() const {
  engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  prefs.SetInt(SaveKey(), _amount);
  prefs.Commit();
}

// A stored amount is outside input: a value of another type, or a negative one, is reported once
// and read as 0.
void Wallet::Load() {
  const std::string key = SaveKey();
  const std::optional<int> stored = StoredInt(engine::Engine::Instance().Prefs(), key, "Wallet: ");
  // Reset first, so that a missing or refused value leaves 0 and not the earlier amount.
  _amount = 0;
  if (!stored) return;
  if (*stored < 0) {
    engine::log::Error("Wallet: the saved value of \"" + key + "\" is negative (" + std::to_string(*stored) +
                       "); the wallet holds 0");
    return;
  }
  _amount = *stored;
}

// The target must be another wallet: moving 40 into itself would make 80 and then 0.
void Wallet::TransitAll(Wallet& target) {
  target.Add(_amount);
  SetAmount(0);
}

// A count of zero or less gives no wallets, and Player() and the other accessors then throw from
// at().
WalletsFacade::WalletsFacade(int count, engine::ecs::World* world) {
  _wallets.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int id = 0; id < count; ++id) {
    Wallet& wallet = _wallets.emplace_back(world, id);
    if (id != static_cast<int>(WalletType::RoundReward) && id != static_cast<int>(WalletType::OfflineEarnings))
      wallet.Load();
  }
}

void WalletsFacade::BindWorld(engine::ecs::World* world) {
  for (Wallet& wallet : _wallets) wallet.SetWorld(world);
}

void WalletsFacade::Save() const {
  for (const Wallet& wallet : _wallets) wallet.Save();
}

// Unlike the constructor, this also reads the stored round reward and offline earnings.
void WalletsFacade::Load() {
  for (Wallet& wallet : _wallets) wallet.Load();
}

void WalletsFacade::AddRoundReward(int amount) { RoundReward().Add(amount); }

void WalletsFacade::ConsumeOfflineEarnings() { OfflineEarnings().TransitAll(Player()); }

// Each call pays again until the reward is cleared: with a reward of 50, a player's 100 becomes
// 150, then 200.
void WalletsFacade::TransitRewardToPlayer() { Player().Add(RoundReward().Amount()); }

void WalletsFacade::ClearReward() { RoundReward().SetAmount(0); }

}  // namespace mh
