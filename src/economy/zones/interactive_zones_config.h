#pragma once
// "InteractiveZonesConfig": the countdown lengths of every zone kind, for each kind of interactor.
// Checked at load: every time >= 0, and each zone kind has at most one record (a second one could
// never be used, since zones take the first record of their kind).
#include <vector>

#include "platform/content/asset.h"

namespace mh {

struct InteractionParameters {
  int interactiveZoneType = 0;
  float playerInteractionTime = 0;   // seconds
  float carrierInteractionTime = 0;  // seconds
  float clientInteractionTime = 0;   // seconds, before upgrades
  float autoResourceSpawnTime = 0;   // seconds, of a source that spawns on its own
  bool shouldStopToInteract = false;
};

class InteractiveZonesConfig : public engine::content::Asset {
 public:
  std::vector<InteractionParameters> interactionParameters;

  // The record of a zone kind, or null when the configuration has none.
  [[nodiscard]] const InteractionParameters* Find(int interactiveZoneType) const;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
