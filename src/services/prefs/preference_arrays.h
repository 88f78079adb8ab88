#pragma once
// Integer arrays kept under one preferences key, as the Base64 text of a small byte block. The block
// is the format of the player's saved data and must not change:
//   byte 0            the array type (ArrayType; 1 = Int32, the only type the game writes)
//   bytes 1..4n       the elements in order, 32-bit two's complement, least significant byte first
// Standard Base64 with '=' padding; an empty array is the single type byte ("AQ==").
// - The byte order is fixed by shifts, so the text is the same on every device.
// - SetIntArray does not commit: callers commit when their whole save is written.
// - Reading never throws, whatever the store holds, so the game always starts:
//   * a value that cannot be decoded at all (not text, not valid Base64) logs
//     "Corrupt preference file for <key>" and reads as if the key were absent;
//   * a decoded block of the wrong length logs the same line and reads as an empty array;
//   * a block of another array type logs "<key> is not a Int32 array" and reads as an empty array.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::prefs {
class Store;
}

namespace mh {

enum class ArrayType : std::uint8_t {
  Float = 0,
  Int32 = 1,
  Bool = 2,
  String = 3,
  Vector2 = 4,
  Vector3 = 5,
  Quaternion = 6,
  Color = 7,
};

[[nodiscard]] std::string_view ArrayTypeName(ArrayType type);

class PreferenceArrays {
 public:
  // These use the engine's store.
  static bool SetIntArray(std::string_view key, const std::vector<int>& intArray);
  [[nodiscard]] static std::vector<int> GetIntArray(std::string_view key);
  [[nodiscard]] static std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);

  // The same on a given store.
  static bool SetIntArray(engine::prefs::Store& store, std::string_view key, const std::vector<int>& intArray);
  [[nodiscard]] static std::vector<int> GetIntArray(const engine::prefs::Store& store, std::string_view key);
  [[nodiscard]] static std::vector<int> GetIntArray(const engine::prefs::Store& store, std::string_view key,
                                                    int defaultValue, int defaultSize);

  // The stored text of an array, and the block a stored text holds (nullopt: not valid Base64).
  [[nodiscard]] static std::string EncodeIntArray(const std::vector<int>& intArray);
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);
  [[nodiscard]] static std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);
};

}  // namespace mh
