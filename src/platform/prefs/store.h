#pragma once
// The key-value store that holds the player's progress and settings.
// - A key holds one value of one type: int, float or string. Setting it with another type
//   replaces the value and its type.
// - Reading a key as another type returns the default, so a setting whose type changed between
//   versions falls back rather than being misread. One exception: GetFloat on an int value returns
//   it converted, because settings first saved as whole numbers (volume 1) are often read back as
//   floats later. GetInt on a float value still returns the default (no silent truncation).
// - Set/Delete change memory only; Commit() stores every change made since the last commit, all at
//   once. It returns false when they could not be stored; they then stay pending for the next
//   commit (ignoring the result loses nothing, so it is not [[nodiscard]]).
// - Inside a frame (the engine brackets each with BeginFrame and EndFrame) Commit() only asks for
//   a commit: every change of the frame is committed in one transaction at its end, so a crash
//   keeps all of a frame's changes or none (the wallet's gift and the flag that it was paid
//   cannot be split). Outside a frame it commits at once.
// - NaN floats are refused (logged, the key keeps its value): they cannot be stored faithfully.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::prefs {

enum class ValueType { Int, Float, String };

// The index of each alternative matches ValueType.
using Value = std::variant<int, float, std::string>;

[[nodiscard]] inline ValueType TypeOf(const Value& value) { return static_cast<ValueType>(value.index()); }

class Store {
 public:
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  virtual ~Store() = default;

  [[nodiscard]] int GetInt(std::string_view key, int default_value = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float default_value = 0.f) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view default_value = "") const;

  void SetInt(std::string_view key, int value) { Put(key, Value(value)); }
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value) { Put(key, Value(std::in_place_index<2>, std::move(value))); }

  // The type of the key's value, or nullopt when the key has none.
  [[nodiscard]] std::optional<ValueType> TypeOfKey(std::string_view key) const;

  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Stores every change since the last commit; true when they are stored (or there were none).
  // Inside a frame: asks for the frame's commit and returns true.
  bool Commit();
  void BeginFrame() { _inFrame = true; }
  // Ends the frame: commits when any commit was asked for in it.
  bool EndFrame();
  // Every key that has a value, sorted.
  [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;

  // The value of a key, or null. The pointer is valid until the next change to the store.
  [[nodiscard]] virtual const Value* Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, Value value) = 0;

 protected:
  virtual bool CommitChanges() = 0;

 private:
  bool _inFrame = false;
  bool _commitRequested = false;
};

}  // namespace engine::prefs
