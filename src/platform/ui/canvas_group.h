#pragma once
// Settings shared by a subtree of UI: alpha, interactable and blocksRaycasts.
// - Alpha multiplies down the hierarchy: a graphic is drawn with the product of the alphas of
//   every enabled group at or above its object.
// - interactable off anywhere above makes the buttons below non-interactable.
// - blocksRaycasts off takes the group's object and all below out of hit testing, so touches
//   fall through to what lies beneath.
// Disabled groups have no effect.
#include "platform/scene/component.h"
#include "platform/scene/scene_fwd.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;

  void ReadFields(content::FieldReader& reader) override;
};

// The product of the alphas of the enabled groups at or above the object.
[[nodiscard]] float GroupAlpha(const SceneObject& object);
// False when an enabled group at or above the object is not interactable.
[[nodiscard]] bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace engine::ui
