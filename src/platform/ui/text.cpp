/*
 * Builds a label's runs on demand and keeps them with a copy of the inputs they came from. The
 * inputs are plain public fields, so comparing them on each call is how a change is noticed.
 */
#include "platform/ui/text.h"

#include "platform/content/field_reader.h"

namespace engine::ui {

const std::vector<TextRun>& Text::Runs() const {
  if (_parsed && _parsedText == text && _parsedColor == color && _parsedRich == richText) return _runs;
  if (richText) {
    _runs = ParseRichText(text, color);
  } else {
    _runs.clear();
    if (!text.empty()) _runs.push_back({text, color});
  }
  _parsedText = text;
  _parsedColor = color;
  _parsedRich = richText;
  _parsed = true;
  return _runs;
}

void Text::ReadFields(content::FieldReader& reader) {
  Graphic::ReadFields(reader);
  reader.String("text", text);
  reader.Float("fontSize", fontSize);
  // Written as a negation so that NaN fails too.
  if (!(fontSize > 0)) reader.Fail("fontSize", "expected a size above 0");
  reader.Enum("alignment", alignment, kTextAlignmentCount);
  reader.Bool("richText", richText);
}

}  // namespace engine::ui
