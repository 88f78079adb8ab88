/*
 * Reads authored health settings and puts a Health built from them on the entity, replacing one
 * already there.
 */
#include "defence/health/health_component.h"

#include "defence/health/health.h"
#include "platform/content/field_reader.h"
#include "platform/ui/slider.h"

namespace mh {

void HealthComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("_healthValue", _healthValue);
  reader.Bool("_hideHealthBarOnFull", _hideHealthBarOnFull);
  reader.Bool("_animateOnZeroHealth", _animateOnZeroHealth);
  reader.Reference("_slider", _slider);
  // A maximum of 0 would make the entity start without health, so 0 and below are reported as a
  // failure.
  if (_healthValue <= 0) reader.Fail("_healthValue", "health must be above 0");
}

void HealthComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<Health>(entity) =
      Health(static_cast<float>(_healthValue), _slider.Get(), _hideHealthBarOnFull, _animateOnZeroHealth);
}

}  // namespace mh
