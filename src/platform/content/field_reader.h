#pragma once
// Reads the fields of one JSON object (a component, an asset, or a nested record) into C++
// members. Every failure names the file and the JSON path ("scenes/init.json:
// /objects/1/components/0/_targetFPS: expected an integer").
// - A field that is absent keeps the member's default.
// - Finish() reports any field that no read asked for: unknown fields are errors.
// - References ({"ref": "id"} or {"ref": "id/Type"} to objects of the same file, {"asset": path}
//   to assets and templates, or null) are type-checked against the member's type; references
//   to objects of the file are resolved once the whole file has been read.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace engine::content {

class LoadContext;

class FieldReader {
 public:
  FieldReader(const nlohmann::json& node, std::string file, std::string path, LoadContext* context);

  void Int(std::string_view key, int& out);
  void Float(std::string_view key, float& out);
  void Bool(std::string_view key, bool& out);
  void String(std::string_view key, std::string& out);
  void Vector3(std::string_view key, Vec3& out);
  void IntList(std::string_view key, std::vector<int>& out);
  void FloatList(std::string_view key, std::vector<float>& out);
  void StringList(std::string_view key, std::vector<std::string>& out);
  // An enumeration stored as its integer value, which must lie in [0, count).
  template <class E>
  void Enum(std::string_view key, E& out, int count) {
    int value = static_cast<int>(out);
    Int(key, value);
    if (value < 0 || value >= count) Fail(key, "enumeration value out of range: " + std::to_string(value));
    out = static_cast<E>(value);
  }

  template <class T>
  void Reference(std::string_view key, Ref<T>& out) {
    ReferenceField(key, TypeLabel<T>(), [&out](Object* object) {
      if (!object) {
        out = nullptr;
        return true;
      }
      T* typed = dynamic_cast<T*>(object);
      if (!typed) return false;
      out = typed;
      return true;
    });
  }
  template <class T>
  void ReferenceList(std::string_view key, std::vector<Ref<T>>& out) {
    std::size_t count = BeginList(key);
    out.assign(count, Ref<T>());
    for (std::size_t i = 0; i < count; ++i)
      ReferenceElement(key, i, TypeLabel<T>(), [&out, i](Object* object) {
        if (!object) return true;
        T* typed = dynamic_cast<T*>(object);
        if (!typed) return false;
        out[i] = typed;
        return true;
      });
  }

  // A nested JSON object read by `read` (which must not keep the reader).
  void Record(std::string_view key, const std::function<void(FieldReader&)>& read);
  // A JSON array of objects; `read` is called for each element with its index.
  void RecordList(std::string_view key, const std::function<void(std::size_t, FieldReader&)>& read);

  [[nodiscard]] bool Has(std::string_view key) const;
  // Marks a field as read without reading it (fields the loader itself handles).
  void Skip(std::string_view key);
  // Fails on every field that was not read.
  void Finish();
  [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

  [[nodiscard]] const std::string& File() const { return _file; }
  [[nodiscard]] const std::string& Path() const { return _path; }

 private:
  using Assign = std::function<bool(Object*)>;
  template <class T>
  static std::string TypeLabel();
  const nlohmann::json* Field(std::string_view key);
  std::size_t BeginList(std::string_view key);
  void ReferenceField(std::string_view key, std::string expected, Assign assign);
  void ReferenceElement(std::string_view key, std::size_t index, std::string expected, Assign assign);
  void ReferenceValue(const nlohmann::json& value, const std::string& path, std::string expected, Assign assign);
  [[nodiscard]] std::string PathOf(std::string_view key) const;

  const nlohmann::json& _node;
  std::string _file;
  std::string _path;
  LoadContext* _context;
  std::set<std::string, std::less<>> _read;
};

std::string TypeLabelOf(const char* mangled);

template <class T>
std::string FieldReader::TypeLabel() {
  return TypeLabelOf(typeid(T).name());
}

}  // namespace engine::content
