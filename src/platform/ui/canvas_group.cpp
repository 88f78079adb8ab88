/*
 * Combines the canvas groups from an object up to its root: alphas are multiplied, while one
 * enabled non-interactable group is enough to refuse interaction.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/component_scan.h"
#include "platform/ui/ui_fields.h"

namespace engine::ui {

float GroupAlpha(const SceneObject& object) {
  float alpha = 1;
  // Two groups of alpha 0.5, on one object or on two levels, give 0.25; clamping each first keeps
  // an oversized value from brightening the product.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    FindComponent<CanvasGroup>(t->Object(), [&alpha](const CanvasGroup& g) {
      if (g.Enabled()) alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
      return false;  // visit every group
    });
  return alpha;
}

bool GroupsAllowInteraction(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (FindComponent<CanvasGroup>(t->Object(), [](const CanvasGroup& g) { return g.Enabled() && !g.interactable; }))
      return false;
  return true;
}

void CanvasGroup::ReadFields(content::FieldReader& reader) {
  ReadFloatIn(reader, "alpha", alpha, 0, 1);
  reader.Bool("interactable", interactable);
  reader.Bool("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine::ui
