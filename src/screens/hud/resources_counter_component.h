#pragma once
// "ResourcesCounterComponent": a counter row on an entity (turret panels and the like). On
// entity initialisation it makes its ResourcesCounter over the template, the configuration and
// `_parent` (its own transform when none) and puts ResourcesCountersView {itself} on the entity.
// SetFillingImage first lets a running fill animation jump to its end, then animates the image's
// fill amount to the ratio over 0.2 s.
#include <memory>
#include <vector>

#include "frame/views/view_element.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/image.h"
#include "screens/hud/resources_counter.h"

namespace engine::content {
class Template;
}

namespace mh {

class ResourcesCounterComponent;

struct ResourcesCountersView {
  engine::Ref<ResourcesCounterComponent> Component;
};

class ResourcesCounterComponent : public ViewComponent {
 public:
  static constexpr float kFillDuration = 0.2f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void SetFillingImage(float ratio);
  // Null before entity initialisation.
  [[nodiscard]] ResourcesCounter* Counters() const { return _counters.get(); }
  [[nodiscard]] engine::ui::Image* FillingImage() const { return _fillingImage.Get(); }
  // Content setter, for panels made in code.
  void SetImage(engine::ui::Image& image) { _fillingImage = &image; }

 private:
  engine::Ref<engine::SceneObject> _parent;
  engine::Ref<engine::content::Template> _counterTemplate;
  engine::Ref<ResourcesConfig> _resourcesConfig;
  engine::Ref<engine::ui::Image> _fillingImage;
  std::vector<ResourceIconColor> _iconColors;
  std::unique_ptr<ResourcesCounter> _counters;
  engine::tween::TweenHandle _fillTween;
};

}  // namespace mh
