#pragma once
// Reads a number field and checks its range in one step, so a bad value fails at load naming the
// file and the JSON path of the field. The value is checked even when the field is absent (the
// member's default then counts), so a required value cannot be left out by accident.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/field_reader.h"

namespace engine::content::checks {

[[nodiscard]] inline std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Why a missing or wrong value fails: "is required" reads better than "got 0" for a left-out field.
[[nodiscard]] inline std::string Got(const engine::content::FieldReader& reader, std::string_view key, double value) {
  return reader.Has(key) ? ", got " + Number(value) : " (the field is required)";
}

inline void ReadNonNegative(engine::content::FieldReader& reader, std::string_view key, float& out) {
  reader.Float(key, out);
  if (!(std::isfinite(out) && out >= 0.f)) reader.Fail(key, "must be a number >= 0" + Got(reader, key, out));
}

inline void ReadPositive(engine::content::FieldReader& reader, std::string_view key, float& out) {
  reader.Float(key, out);
  if (!(std::isfinite(out) && out > 0.f)) reader.Fail(key, "must be a number > 0" + Got(reader, key, out));
}

// Any number (the reader refuses what a float cannot hold), for values whose every sign has a
// meaning (a restore time of 0 or less heals at once); required, as every checked field is.
inline void ReadRequired(engine::content::FieldReader& reader, std::string_view key, float& out) {
  reader.Float(key, out);
  if (!reader.Has(key)) reader.Fail(key, "is required");
}

inline void ReadNonNegative(engine::content::FieldReader& reader, std::string_view key, int& out) {
  reader.Int(key, out);
  if (out < 0) reader.Fail(key, "must be >= 0, got " + std::to_string(out));
}

inline void ReadPositive(engine::content::FieldReader& reader, std::string_view key, int& out) {
  reader.Int(key, out);
  if (out <= 0) reader.Fail(key, "must be > 0" + Got(reader, key, out));
}

// The JSON path key of a list element ("Diameters/2").
[[nodiscard]] inline std::string Element(std::string_view key, std::size_t index) {
  return std::string(key) + "/" + std::to_string(index);
}

inline void ReadNonNegativeList(engine::content::FieldReader& reader, std::string_view key, std::vector<float>& out) {
  reader.FloatList(key, out);
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!(std::isfinite(out[i]) && out[i] >= 0.f))
      reader.Fail(Element(key, i), "must be a number >= 0, got " + Number(out[i]));
}

}  // namespace engine::content::checks
