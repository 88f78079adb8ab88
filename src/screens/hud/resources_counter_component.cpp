/*
 * Connects a counter row and a fill image from content to an entity. EntityInit builds the row
 * from the references and icon colours, so ReadFields or its code counterpart must have filled
 * them first. The fill animation is separate: it needs just the image and works without a row.
 */
#include "screens/hud/resources_counter_component.h"

#include "economy/resources/resources_config.h"
#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_runner.h"

namespace mh {

void ResourcesCounterComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_parent", _parent);
  reader.Reference("_counterTemplate", _counterTemplate);
  reader.Reference("_resourcesConfig", _resourcesConfig);
  reader.Reference("_fillingImage", _fillingImage);
  ReadResourceIconColors(reader, "_iconColors", _iconColors);
}

void ResourcesCounterComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  engine::Transform* parent = _parent ? &_parent->GetTransform() : &GetTransform();
  // The row gets its own copy of the icon colours, so a later change to _iconColors does not reach
  // it.
  _counters = std::make_unique<ResourcesCounter>(_counterTemplate.Get(), parent, _resourcesConfig.Get(), _iconColors);
  world.GetOrAdd<ResourcesCountersView>(entity).Component = engine::Ref<ResourcesCounterComponent>(this);
}

void ResourcesCounterComponent::SetFillingImage(float ratio) {
  // Without this, two tweens would write the same fill amount.
  if (_fillTween.IsActive()) _fillTween.Kill(true);
  engine::ui::Image* image = _fillingImage.Get();
  if (!image) return;
  // The callbacks outlive this call, so they hold a checked reference: an image destroyed
  // mid-animation reads as 0 and is not written.
  engine::Ref<engine::ui::Image> target(image);
  _fillTween = GetEngine()
                   .Extension<engine::tween::TweenRunner>()
                   .To([target] { return target ? target->FillAmount() : 0.f; },
                       [target](float v) {
                         if (target) target->SetFillAmount(v);
                       },
                       ratio, kFillDuration)
                   .SetOwner(image);
}

}  // namespace mh
