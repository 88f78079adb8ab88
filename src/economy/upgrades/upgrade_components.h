#pragma once
// The upgrade store's components: the store zone, its open and close requests and signals, the
// purchase request, and the store screen's buttons.
// - A store entity is an interactive zone with UpgradeStore. ShopInteractedTag stays from the
//   opening until the player leaves the zone, so a store closed by its button does not open
//   again while the player keeps standing in it.
// - CloseShopTag on a store closes it; alone on a fresh entity it is the close button's request
//   to close every open store.
// - Signals (OpenedShopSignal, ClosedShopSignal, MakeUpgradeSignal, UpgradeCompletedSignal) live
//   until the end of the frame.
#include "platform/core/object.h"

namespace mh {

class UpgradeButtonComponent;

struct UpgradeStore {
  int UpgradeStoreId = 0;  // the id of the store's screen (layer 1)
};

struct ShopInteractedTag {};
struct ShopIsOpenedTag {};
struct OpenShopTag {};
struct CloseShopTag {};
struct OpenedShopSignal {};
struct ClosedShopSignal {};

// Request: buy `UpgradeId` up to `TargetLevel` (one level above the current one).
struct MakeUpgradeSignal {
  int UpgradeId = 0;
  int TargetLevel = 0;
};

struct UpgradeButton {
  int UpgradeId = 0;
  engine::Ref<UpgradeButtonComponent> Button;
};

// The button was just made: its view waits for the game's first refresh.
struct UpgradeButtonOpenedTag {};

// The store screen's layer, and what hides its shown screen.
inline constexpr int kUpgradeStoreLayer = 1;

}  // namespace mh
