/*
 * Sets up a spawned entity as an interactive zone from the settings read out of content.
 * ReadFields makes sure the zone kind has a record in the referenced configuration; OnSpawn looks
 * the record up again and copies its times to the entity. Both run the ViewElement step first.
 * Components are fetched or added and their per-interactor data is cleared, so an entity that
 * already has them starts over.
 */
#include "economy/zones/interactive_zone_template.h"

#include <stdexcept>
#include <string>

#include "economy/zones/zone_components.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"

namespace mh {

void InteractiveZoneTemplate::ReadFields(engine::content::FieldReader& reader) {
  ViewElement::ReadFields(reader);
  reader.Int("interactiveZoneType", interactiveZoneType);
  reader.Bool("canBeOccupied", canBeOccupied);
  reader.Reference("interactiveZonesConfig", interactiveZonesConfig);
  // This check must come first, because the next one dereferences the reference.
  if (!interactiveZonesConfig) reader.Fail("interactiveZonesConfig", "is required");
  if (!interactiveZonesConfig->Find(interactiveZoneType))
    reader.Fail("interactiveZoneType", "zone kind " + std::to_string(interactiveZoneType) + " has no record in " +
                                           interactiveZonesConfig->Path());
}

void InteractiveZoneTemplate::OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  // Checked at load; a template changed by code since is still refused rather than given zeros.
  const InteractionParameters* parameters =
      interactiveZonesConfig ? interactiveZonesConfig->Find(interactiveZoneType) : nullptr;
  // Checked before the zone components are touched, so a refused template does not leave a
  // half-built zone on the entity.
  if (!parameters)
    throw std::runtime_error(DebugName() + ": zone kind " + std::to_string(interactiveZoneType) +
                             " has no interaction parameters");
  InteractiveZone& zone = world.GetOrAdd<InteractiveZone>(entity);
  zone.InteractiveZoneType = interactiveZoneType;
  zone.CanBeOccupied = canBeOccupied;
  world.GetOrAdd<CurrentlyInteractingList>(entity).Interactors.clear();
  InteractionTimers& timers = world.GetOrAdd<InteractionTimers>(entity);
  timers.RemainingTimeUntilActivationPerInteractor.clear();
  // The times are copied, so the spawned zone does not follow later changes to the record.
  timers.PlayerTimeUntilActivationWithoutUpgrades = parameters->playerInteractionTime;
  timers.CarrierTimeUntilActivationWithoutUpgrades = parameters->carrierInteractionTime;
  timers.ClientTimeUntilActivationWithoutUpgrades = parameters->clientInteractionTime;
  timers.AutoResourceSpawnTimeWithoutUpgrades = parameters->autoResourceSpawnTime;
  // The tag carries no value: its presence alone says that the record asks for a stop.
  if (parameters->shouldStopToInteract) world.GetOrAdd<WaitToInteractorStopTag>(entity);
}

}  // namespace mh
