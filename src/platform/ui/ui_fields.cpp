/*
 * Reads small UI values through the generic field reader and checks their shape and range before
 * or just after storing them. The list readers return early on an absent key, leaving the caller's
 * default in place.
 */
#include "platform/ui/ui_fields.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/content/field_reader.h"

namespace engine::ui {

void ReadVec2(content::FieldReader& reader, std::string_view key, Vec2& out) {
  if (!reader.Has(key)) return;
  std::vector<float> values;
  reader.FloatList(key, values);
  // The count is checked first because the assignment below indexes both elements.
  if (values.size() != 2) reader.Fail(key, "expected [x, y], got " + std::to_string(values.size()) + " numbers");
  out = {values[0], values[1]};
}

void ReadColor(content::FieldReader& reader, std::string_view key, Color& out) {
  if (!reader.Has(key)) return;
  std::vector<float> values;
  reader.FloatList(key, values);
  if (values.size() != 3 && values.size() != 4)
    reader.Fail(key, "expected [r, g, b] or [r, g, b, a], got " + std::to_string(values.size()) + " numbers");
  for (float v : values)
    if (!(v >= 0 && v <= 1)) reader.Fail(key, "expected colour components in 0..1");
  out = {values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f};
}

void ReadFloatIn(content::FieldReader& reader, std::string_view key, float& out, float min, float max) {
  reader.Float(key, out);
  // Tests `out` itself, so a default kept for an absent field has to lie in the range as well.
  if (!(out >= min && out <= max)) {
    char message[80];
    std::snprintf(message, sizeof message, "expected a number in %g..%g", static_cast<double>(min),
                  static_cast<double>(max));
    reader.Fail(key, message);
  }
}

}  // namespace engine::ui
