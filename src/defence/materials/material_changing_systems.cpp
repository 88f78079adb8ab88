/*
 * Ends the temporary material of struck entities by counting ChangeMaterialTimer down each run.
 * Entities without the timer are not visited, so a material set without one stays on.
 */
#include "defence/materials/material_changing_systems.h"

#include "defence/materials/material_changing_components.h"
#include "defence/materials/visual_parts_component.h"
#include "frame/runner/time_service.h"

namespace mh::MaterialChanging {

void TimeMaterialChangeProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _changed = &in.Filter<VisualParts, ChangeMaterialTimer>().End();
}

void TimeMaterialChangeProcessing::Run() {
  const float dt = _time->DeltaTime;
  for (engine::ecs::Entity e : *_changed) {
    ChangeMaterialTimer& timer = _world->Get<ChangeMaterialTimer>(e);
    timer.RemainingTime -= dt;
    if (timer.RemainingTime > 0) continue;
    // The reference is empty when the component is gone; the timer is still removed below.
    if (VisualPartsComponent* parts = _world->Get<VisualParts>(e).Component.Get()) parts->SetDefaultMaterial();
    _world->Del<ChangeMaterialTimer>(e);
  }
}

}  // namespace mh::MaterialChanging
