#pragma once
// Reads the UI's 2D values and colours from content with the plain field reader: a Vec2 is a list
// of 2 numbers, a colour a list of 3 or 4 numbers in 0..1 (alpha 1 when left out). Anything else
// fails naming the file and the field; an absent field keeps the member's default.
#include <string_view>

#include "platform/ui/color.h"
#include "platform/ui/rect.h"

namespace engine::content {
class FieldReader;
}

namespace engine::ui {

void ReadVec2(content::FieldReader& reader, std::string_view key, Vec2& out);
void ReadColor(content::FieldReader& reader, std::string_view key, Color& out);
// A float that must lie in [min, max].
void ReadFloatIn(content::FieldReader& reader, std::string_view key, float& out, float min, float max);

}  // namespace engine::ui
