/*
 * Resolves a graphic's drawn colour and screen rect on demand from its object's place in the
 * hierarchy, so neither result is stored here.
 */
#include "platform/ui/graphic.h"

#include "platform/content/field_reader.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fields.h"

namespace engine::ui {

Color Graphic::EffectiveColor() const { return color.WithAlpha(color.a * GroupAlpha(Owner())); }

Rect Graphic::ScreenRect() const { return ScreenRectOf(Owner()); }

void Graphic::ReadFields(content::FieldReader& reader) {
  ReadColor(reader, "color", color);
  reader.Bool("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
