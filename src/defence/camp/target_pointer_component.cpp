/*
 * Moves and fills an on-screen icon that tracks a point in the world. OnShowNear and OnShowFar
 * choose the look and the follow speed, SetIconPosition turns the world point into a canvas
 * target, and LateUpdate glides the icon towards it. Gliding waits until a look has been chosen
 * and a position has been accepted.
 */
#include "defence/camp/target_pointer_component.h"

#include <algorithm>

#include "defence/camp/camp_components.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_root.h"

namespace mh {
namespace {

// Skips a missing object and one already in the wanted state, so callers may repeat a request
// every frame.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

void TargetPointerComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_animator", _animator);
  reader.Reference("_pointerIconRootTransform", _pointerIconRootTransform);
  reader.Reference("_pointerIconFarTransform", _pointerIconFarTransform);
  reader.Reference("_fillingImage", _fillingImage);
}

void TargetPointerComponent::Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) {
  world.GetOrAdd<TargetPointer>(screenEntity).Component = this;
  // Hidden until the first gate position arrives.
  SetActive(_pointerIconRootTransform, false);
}

void TargetPointerComponent::OnShowNear() {
  if (_onShowNearFlag) return;
  _onShowNearFlag = true;
  _onHidedFlag = false;
  SetActive(_pointerIconRootTransform, true);
  SetActive(_pointerIconFarTransform, false);
  if (_animator) _animator->SetBool("Show", true);
}

void TargetPointerComponent::OnShowFar() {
  // Clearing the near flag lets the next OnShowNear through its early return and puts LateUpdate
  // on the slower follow rate.
  _onShowNearFlag = false;
  _onHidedFlag = false;
  if (_animator) _animator->SetBool("Show", false);
  SetActive(_pointerIconRootTransform, true);
  SetActive(_pointerIconFarTransform, true);
}

void TargetPointerComponent::SetIconPosition(engine::Vec3 world) {
  engine::Engine& engine = GetEngine();
  const engine::camera::Camera* camera = engine::camera::Camera::Main(engine);
  const engine::ui::Canvas* canvas = _pointerIconRootTransform ? engine::ui::CanvasOf(*_pointerIconRootTransform) : nullptr;
  // Leaving here keeps _firstShow set, so the first position that can be converted still places
  // the icon at once. The scale is a divisor below and must be positive.
  if (!camera || !canvas || canvas->ScaleFactor() <= 0) return;
  const engine::ui::Vec2 screen = engine.Extension<engine::ui::UiRoot>().ScreenSize();
  const engine::Vec3 at = camera->WorldToScreenPoint(world, screen.x, screen.y);
  // Canvas units from the canvas's bottom left, kept whole on the screen: a point just inside an
  // edge would otherwise leave half the icon outside it.
  const float scale = canvas->ScaleFactor();
  engine::ui::Vec2 target{at.x / scale, at.y / scale};
  auto* rect = _pointerIconRootTransform->GetComponent<engine::ui::RectTransform>();
  if (rect) {
    const float halfW = rect->sizeDelta.x / 2, halfH = rect->sizeDelta.y / 2;
    // With a screen 1920 wide, scale 2 and an icon 100 wide, x stays within 50 to 910. The inner
    // max keeps the upper bound from falling below the lower one when the icon is wider than the
    // screen, which std::clamp does not allow.
    target.x = std::clamp(target.x, halfW, std::max(halfW, screen.x / scale - halfW));
    target.y = std::clamp(target.y, halfH, std::max(halfH, screen.y / scale - halfH));
  }
  if (_firstShow && rect) rect->anchoredPosition = target;
  _prevPos = target;
  _firstShow = false;
}

void TargetPointerComponent::SetFillImage(float ratio) {
  engine::ui::Image* image = _fillingImage.Get();
  // Asked every frame with the gate's health: only a new ratio starts a new animation.
  if (!image || ratio == _fillTarget) return;
  // Stored before the animation starts, so repeated calls with this ratio let it run on instead of
  // restarting it.
  _fillTarget = ratio;
  _fill.Kill(true);
  engine::Ref<engine::ui::Image> ref(image);
  _fill = GetEngine()
              .Extension<engine::tween::TweenRunner>()
              .To([ref] { return ref ? ref->FillAmount() : 0.f; },
                  [ref](float v) {
                    if (ref) ref->SetFillAmount(v);
                  },
                  ratio, kFillTime)
              .SetOwner(image);
}

void TargetPointerComponent::LateUpdate() {
  if (_firstShow || _onHidedFlag || !_pointerIconRootTransform) return;
  auto* rect = _pointerIconRootTransform->GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  const float k = _onShowNearFlag ? kNearFollow : kFarFollow;
  // At 60 frames per second the icon covers 30/60 = 0.5 of the remaining distance per frame while
  // near, and 3/60 = 0.05 while far. The cap at 1 stops a long frame from overshooting the target.
  const float f = std::clamp(k * GetEngine().GetTime().deltaTime, 0.f, 1.f);
  rect->anchoredPosition = {rect->anchoredPosition.x + (_prevPos.x - rect->anchoredPosition.x) * f,
                            rect->anchoredPosition.y + (_prevPos.y - rect->anchoredPosition.y) * f};
}

}  // namespace mh
