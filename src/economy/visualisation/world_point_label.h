#pragma once
// A short text that stands over a point of the world, such as a floor zone's name on its pad.
// - Late in each frame, after the cameras have moved, the label (a UI text on a canvas of its own)
//   is placed on the screen where the point `_offset` (world metres) from this object appears;
//   behind the camera, or with no main camera, it is hidden.
// - What it says, its colour and its font size are the text's own content.
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::ui {
class Text;
}

namespace mh {

// Places `label` (a text on a canvas of its own) where `point` shows on the main camera's screen,
// and shows it when `wanted` and the point is in front of the camera; hides it otherwise.
void PlaceLabelOverWorldPoint(engine::ui::Text& label, engine::Vec3 point, bool wanted);

class WorldPointLabel : public engine::Component {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

  // The world point the label stands over now.
  [[nodiscard]] engine::Vec3 Anchor() const;
  [[nodiscard]] const engine::ui::Text* Label() const { return _label.Get(); }

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<engine::ui::Text> _label;
  engine::Vec3 _offset;
};

}  // namespace mh
