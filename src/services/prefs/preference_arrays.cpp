/*
 * Converts between integer arrays and the text stored under a preferences key. Writing goes from
 * ints to a typed byte block to Base64 text, and reading goes back through ReadBlock and
 * IntsOfBlock. These two keep failures apart: with no block at all the caller's default applies,
 * while a block with unusable content gives an empty array. The overloads without a store forward
 * to those with one, passing the engine's.
 */
#include "services/prefs/preference_arrays.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"

namespace mh {

namespace {

// A character's index is its six-bit value, and SextetOf is the inverse. The two must agree, or
// saved arrays read back as other numbers.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for a character outside the alphabet. '=' also gives -1, so DecodeBase64
// handles padding before it asks.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void LogCorrupt(std::string_view key) { engine::log::Error("Corrupt preference file for " + std::string(key)); }

// The decoded block under the key, or nullopt when the key is absent or its value cannot be decoded
// (which has then been logged).
std::optional<std::vector<std::uint8_t>> ReadBlock(const engine::prefs::Store& store, std::string_view key) {
  const engine::prefs::Value* value = store.Find(key);
  if (value == nullptr) return std::nullopt;
  const std::string* text = std::get_if<std::string>(value);
  if (text == nullptr) {
    LogCorrupt(key);
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> block = PreferenceArrays::DecodeBase64(*text);
  if (!block) LogCorrupt(key);
  return block;
}

std::vector<int> IntsOfBlock(std::string_view key, const std::vector<std::uint8_t>& block) {
  // A whole block has 1 + 4n bytes: 9 bytes hold two elements, while 8 are refused because 7 is
  // not a multiple of 4. A block with no bytes is refused here too, which makes the read of
  // block[0] below valid.
  if (block.empty() || (block.size() - 1) % 4 != 0) {
    LogCorrupt(key);
    return {};
  }
  // The length was checked first, so a block of another type is named as such only if its length
  // also fits 1 + 4n; otherwise it is logged as corrupt.
  if (block[0] != static_cast<std::uint8_t>(ArrayType::Int32)) {
    engine::log::Error(std::string(key) + " is not a " + std::string(ArrayTypeName(ArrayType::Int32)) + " array");
    return {};
  }
  std::vector<int> result((block.size() - 1) / 4);
  for (std::size_t i = 0; i < result.size(); ++i) {
    const std::size_t at = 1 + i * 4;
    // Each byte is widened to unsigned before its shift, so a top byte of 128 or more does not
    // shift into an int's sign bit. Bytes 44, 1, 0, 0 give 44 + 256 = 300.
    const std::uint32_t bits = static_cast<std::uint32_t>(block[at]) | (static_cast<std::uint32_t>(block[at + 1]) << 8) |
                               (static_cast<std::uint32_t>(block[at + 2]) << 16) |
                               (static_cast<std::uint32_t>(block[at + 3]) << 24);
    result[i] = static_cast<int>(static_cast<std::int32_t>(bits));
  }
  return result;
}

}  // namespace

std::string_view ArrayTypeName(ArrayType type) {
  switch (type) {
    case ArrayType::Float: return "Float";
    case ArrayType::Int32: return "Int32";
    case ArrayType::Bool: return "Bool";
    case ArrayType::String: return "String";
    case ArrayType::Vector2: return "Vector2";
    case ArrayType::Vector3: return "Vector3";
    case ArrayType::Quaternion: return "Quaternion";
    case ArrayType::Color: return "Color";
  }
  // A value outside the enumerators, which a cast can produce, falls through the switch to here.
  return "Unknown";
}

std::string PreferenceArrays::EncodeBase64(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Each started group of three bytes takes four characters: for 5 bytes, (5 + 2) / 3 is 2 in
  // whole numbers, so 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<std::uint32_t>(bytes[i + 2]);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    // Positions without a source byte become '='. For the single byte 1 the group is 65536, its
    // first two sextets are 0 and 16, and the text is "AQ==".
    text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> PreferenceArrays::DecodeBase64(std::string_view text) {
  // Whitespace between characters is allowed, as common decoders allow it; everything else must be
  // whole groups of four with padding only at the very end.
  std::string chars;
  chars.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) chars += c;
  }
  // Counted after whitespace is dropped. Text with no other characters passes and gives an empty
  // block, not nullopt.
  if (chars.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(chars.size() / 4 * 3);
  for (std::size_t i = 0; i < chars.size(); i += 4) {
    const bool last = i + 4 == chars.size();
    int padding = 0;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = chars[i + j];
      int sextet = 0;
      if (c == '=') {
        // Only the last one or two characters of the last group may be padding.
        if (!last || j < 2) return std::nullopt;
        ++padding;
      } else {
        // Once padding has begun nothing else may follow, so "AB=C" is refused.
        if (padding > 0) return std::nullopt;
        sextet = SextetOf(c);
        if (sextet < 0) return std::nullopt;
      }
      // Padding adds a zero sextet, so the group always fills 24 bits and the shifts below hold
      // for short groups too.
      group = (group << 6) | static_cast<std::uint32_t>(sextet);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    // One '=' leaves two bytes and two leave one; the casts keep the low eight bits of each shift.
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return bytes;
}

std::string PreferenceArrays::EncodeIntArray(const std::vector<int>& intArray) {
  std::vector<std::uint8_t> block(intArray.size() * 4 + 1);
  block[0] = static_cast<std::uint8_t>(ArrayType::Int32);
  for (std::size_t i = 0; i < intArray.size(); ++i) {
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(intArray[i]));
    // The lowest byte goes first, matching IntsOfBlock: 300 is stored as 44, 1, 0, 0, and -1 as
    // four bytes of 255.
    for (std::size_t b = 0; b < 4; ++b) block[1 + i * 4 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  }
  return EncodeBase64(block);
}

bool PreferenceArrays::SetIntArray(engine::prefs::Store& store, std::string_view key,
                                   const std::vector<int>& intArray) {
  try {
    // Encoding sits inside the try, so an exception from it is logged and reported as false, just
    // like one from the store.
    store.SetString(key, EncodeIntArray(intArray));
  } catch (const std::exception& error) {
    engine::log::Error("Could not store " + std::string(key) + ": " + error.what());
    return false;
  }
  return true;
}

std::vector<int> PreferenceArrays::GetIntArray(const engine::prefs::Store& store, std::string_view key) {
  const std::optional<std::vector<std::uint8_t>> block = ReadBlock(store, key);
  if (!block) return {};
  return IntsOfBlock(key, *block);
}

std::vector<int> PreferenceArrays::GetIntArray(const engine::prefs::Store& store, std::string_view key,
                                               int defaultValue, int defaultSize) {
  const std::optional<std::vector<std::uint8_t>> block = ReadBlock(store, key);
  // The default stands in only for an absent or undecodable value; a decoded block of the wrong
  // type or length still gives an empty array. A negative defaultSize counts as 0, because the
  // cast to size_t would turn it into a huge size.
  if (!block) return std::vector<int>(static_cast<std::size_t>(defaultSize > 0 ? defaultSize : 0), defaultValue);
  return IntsOfBlock(key, *block);
}

bool PreferenceArrays::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
  return SetIntArray(engine::Engine::Instance().Prefs(), key, intArray);
}

std::vector<int> PreferenceArrays::GetIntArray(std::string_view key) {
  return GetIntArray(engine::Engine::Instance().Prefs(), key);
}

std::vector<int> PreferenceArrays::GetIntArray(std::string_view key, int defaultValue, int defaultSize) {
  return GetIntArray(engine::Engine::Instance().Prefs(), key, defaultValue, defaultSize);
}

}  // namespace mh
