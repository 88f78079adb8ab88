#pragma once
// The label over a holder's visible stack while its inventory has no room for one unit more (the
// player's "MAX"), so that a player sees why pickup stopped.
// - Shown only while the inventory is full: it has a capacity (not -1) and no free space for one
//   more unit; a bought capacity upgrade counts at once.
// - Late in each frame, after the cameras have moved, the label (a UI text on a canvas of its own)
//   is placed on the screen where the point `_offset` (world metres) above the stack's highest
//   cell appears, or above the holder while no cell holds a unit; behind the camera it is hidden.
// - What it says, its colour and its font size are the text's own content.
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::ui {
class Text;
}

namespace mh {

class InventoryComponent;
class PileResourceStorageVisualizationComponent;

class StackFullLabel : public engine::Component {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

  [[nodiscard]] bool Shown() const;
  // The world point the label stands over now.
  [[nodiscard]] engine::Vec3 Anchor() const;

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<InventoryComponent> _inventory;
  engine::Ref<PileResourceStorageVisualizationComponent> _piles;
  engine::Ref<engine::ui::Text> _label;
  engine::Vec3 _offset;
};

}  // namespace mh
