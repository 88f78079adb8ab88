#pragma once
// What the UI draws and hits: a colour and a raycastTarget switch over its object's rect.
// EffectiveColor multiplies the alpha by that of every enabled CanvasGroup above, as drawn.
#include "platform/scene/component.h"
#include "platform/ui/color.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  [[nodiscard]] Color EffectiveColor() const;
  // The object's rect in screen pixels.
  [[nodiscard]] Rect ScreenRect() const;

  void ReadFields(content::FieldReader& reader) override;
};

}  // namespace engine::ui
