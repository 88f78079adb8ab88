#pragma once
// A text label: a string (rich text colour tags allowed), font size, alignment and base colour.
// Runs() gives the coloured runs to draw; it is parsed again only when the text, the colour or
// the richText switch changed since the last call. With richText off the whole string is one run.
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace engine::ui {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
inline constexpr int kTextAlignmentCount = 9;

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;

  [[nodiscard]] const std::vector<TextRun>& Runs() const;

  void ReadFields(content::FieldReader& reader) override;

 private:
  mutable std::vector<TextRun> _runs;
  mutable std::string _parsedText;
  mutable Color _parsedColor;
  mutable bool _parsedRich = true;
  mutable bool _parsed = false;
};

}  // namespace engine::ui
