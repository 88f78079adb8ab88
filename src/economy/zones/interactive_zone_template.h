#pragma once
// The view element of a zone's scene object: spawned, it makes its entity an interactive zone of
// its kind, with an empty interactor list and the countdown lengths of its kind's record.
// A kind without a record in the configuration fails at load, naming the file and the field.
#include "economy/zones/interactive_zones_config.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace mh {

class InteractiveZoneTemplate : public ViewElement {
 public:
  int interactiveZoneType = 0;
  bool canBeOccupied = false;
  engine::Ref<InteractiveZonesConfig> interactiveZonesConfig;

  void ReadFields(engine::content::FieldReader& reader) override;
  void OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world) override;
};

}  // namespace mh
