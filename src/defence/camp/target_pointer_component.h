#pragma once
// The gate pointer on the HUD, a widget of the play screen: an icon that stands over the gate while
// it is in view, and at the screen's edge (with its far mark) while it is not, filled with the
// gate's health. The camp's GatePointerTracking tells it where the gate is each frame.
// - SetIconPosition places the icon at once the first time, then the icon follows its target
//   smoothly (fast while near, slower while far), in canvas units from the canvas's bottom left,
//   never closer to the screen's edge than half the icon.
// - SetFillImage animates the fill to the ratio in 0.2 s; the same ratio again changes nothing.
// - The animator (optional) gets "Show": true while near.
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/rect.h"
#include "screens/ui_core/ui_entity.h"

namespace engine {
class SceneObject;
}
namespace engine::animation {
class Animator;
}
namespace engine::ui {
class Image;
}

namespace mh {

class TargetPointerComponent : public AUIEntity {
 public:
  static constexpr float kFillTime = 0.2f;
  static constexpr float kNearFollow = 30.f;  // per second
  static constexpr float kFarFollow = 3.f;

  void ReadFields(engine::content::FieldReader& reader) override;
  // Puts TargetPointer on the screen's entity.
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;
  void LateUpdate() override;

  void OnShowNear();
  void OnShowFar();
  void SetIconPosition(engine::Vec3 world);
  void SetFillImage(float ratio);

  [[nodiscard]] bool IsNear() const { return _onShowNearFlag; }
  [[nodiscard]] engine::ui::Vec2 Target() const { return _prevPos; }

  engine::Ref<engine::animation::Animator> _animator;
  engine::Ref<engine::SceneObject> _pointerIconRootTransform;
  engine::Ref<engine::SceneObject> _pointerIconFarTransform;
  engine::Ref<engine::ui::Image> _fillingImage;

 private:
  bool _onShowNearFlag = false;
  bool _onHidedFlag = true;
  bool _firstShow = true;
  engine::tween::TweenHandle _fill;
  float _fillTarget = -1;  // the ratio the fill animates to; -1 before the first
  engine::ui::Vec2 _prevPos;
};

}  // namespace mh
