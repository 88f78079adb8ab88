#pragma once
// The player's money and the two other purses (round reward, offline earnings).
// - A wallet's amount is an int stored under "c_wallet_<ID>", never negative; every change is
//   written and committed with the rest of its frame (at once outside a frame), so money survives a
//   crash once its frame has ended, together with whatever else that frame changed.
// - Every change made while the wallet knows a world creates one fresh CurrencyChangedSignal entity
//   there (money counters refresh on it); without a world the change is saved silently.
// - The facade held by the application container outlives game scenes: the currency provider hands
//   it each new scene's world with BindWorld and takes that world back when the scene's systems go.
// - Sums stop at the int range (a huge reward cannot wrap the balance negative).
// - Only the player's wallet (and any beyond the three known ones) loads at start: the round
//   reward and the offline earnings begin every launch at 0, although their amounts are saved.
#include <string>
#include <vector>

#include "platform/ecs/ecs_fwd.h"

namespace mh {

enum class WalletType : int { Player = 0, RoundReward = 1, OfflineEarnings = 2 };

// Raised on a fresh entity whenever an amount changes; removed at the end of the frame.
struct CurrencyChangedSignal {};

class Wallet {
 public:
  static constexpr const char* WALLET_SAVE_KEY = "c_wallet_";

  Wallet(engine::ecs::World* world, int id) : _id(id), _world(world) {}
  explicit Wallet(int id) : _id(id) {}

  [[nodiscard]] int Amount() const { return _amount; }
  // Stores the value, signals the change (with a world) and saves.
  void SetAmount(int value);
  // SetAmount of the sum, stopped at the int range.
  void Add(int amount);
  [[nodiscard]] int ID() const { return _id; }
  [[nodiscard]] engine::ecs::World* GetWorld() const { return _world; }
  void SetWorld(engine::ecs::World* world) { _world = world; }

  // Writes the amount under the wallet's key and commits the store.
  void Save() const;
  // Reads the stored amount (0 when none); raises no signal.
  void Load();
  // Moves everything into `target`: target += this, then this = 0 (two saves, two signals).
  void TransitAll(Wallet& target);

  [[nodiscard]] std::string SaveKey() const;

 private:
  int _amount = 0;
  int _id = 0;
  engine::ecs::World* _world = nullptr;
};

class WalletsFacade {
 public:
  static constexpr int kDefaultWallets = 3;

  WalletsFacade(int count, engine::ecs::World* world);
  explicit WalletsFacade(int count) : WalletsFacade(count, nullptr) {}

  // Wallets by ID (= WalletType for the first three).
  [[nodiscard]] std::vector<Wallet>& Wallets() { return _wallets; }
  [[nodiscard]] const std::vector<Wallet>& Wallets() const { return _wallets; }
  [[nodiscard]] Wallet& Player() { return _wallets.at(0); }
  [[nodiscard]] Wallet& RoundReward() { return _wallets.at(1); }
  [[nodiscard]] Wallet& OfflineEarnings() { return _wallets.at(2); }
  [[nodiscard]] Wallet& Get(WalletType type) { return _wallets.at(static_cast<std::size_t>(type)); }

  void BindWorld(engine::ecs::World* world);
  void Save() const;
  void Load();

  void AddRoundReward(int amount);
  // The offline earnings all go to the player's wallet.
  void ConsumeOfflineEarnings();
  // The player gets the round reward; the reward keeps its value until ClearReward.
  void TransitRewardToPlayer();
  void ClearReward();

 private:
  std::vector<Wallet> _wallets;
};

}  // namespace mh
