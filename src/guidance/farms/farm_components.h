#pragma once
// The farms' components. A farm entity also carries BuildingId (its farm id), ResourceInventory
// (its stock), a SceneView and the safe-zone tags; OpenedBuildingTag marks an opened farm. The two
// signals live until the end of the frame.
#include "platform/core/object.h"

namespace mh {

class FarmVisualComponent;
class CarrierVisualComponent;

struct FarmTag {};

// The farm's world panel.
struct FarmVisual {
  engine::Ref<FarmVisualComponent> Component;
};

// The player pressed the farm's upgrade button.
struct UpgradeFarmSignal {};

// The farm was opened, loaded or upgraded: spawn that many new carriers.
struct FarmUpgradedSignal {
  int CarriersSpawnAmount = 0;
};

// A carrier's animation driver.
struct CarrierVisual {
  engine::Ref<CarrierVisualComponent> Component;
};

// A full carrier without a storing task that has already held back the farm's deposit search
// for one frame; from the next it is passed over instead.
struct CarrierHeldSearchTag {};

}  // namespace mh
