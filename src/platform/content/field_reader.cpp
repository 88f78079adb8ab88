/*
 * Reads typed values out of one JSON object and refuses what it does not expect. The typed getters
 * mark their key as read, leave the output as it was when the key is absent, and throw with the
 * file and JSON path when the value has the wrong shape. Finish then reports a key that was not
 * asked for, so it has to follow the reads. Nested records get their own reader with a longer path
 * and the same context. Asset references are loaded on the spot, while references to scene objects
 * are handed to the context to settle later.
 */
#include "platform/content/field_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/content_error.h"
#include "platform/content/load_context.h"
#include "platform/core/type_name.h"

namespace engine::content {

using nlohmann::json;

std::string TypeLabelOf(const char* mangled) { return std::string(ShortTypeName(DemangledName(mangled))); }

namespace {
// Why `target` cannot name an asset file, or empty when it can.
std::string AssetPathFault(const AssetDatabase& assets, const std::string& target) {
  // Asked before Exists, which answers a plain false for a refused path and would lose the reason.
  if (std::string fault = AssetDatabase::PathFault(target); !fault.empty()) return fault + ": \"" + target + "\"";
  if (!assets.Exists(target)) return "no asset file \"" + target + "\"";
  return {};
}
}  // namespace

FieldReader::FieldReader(const json& node, std::string file, std::string path, LoadContext* context)
    : _node(node), _file(std::move(file)), _path(std::move(path)), _context(context) {
  if (!_node.is_object()) throw ContentError(_file, _path, "expected a JSON object");
}

std::string FieldReader::PathOf(std::string_view key) const { return _path + "/" + std::string(key); }

// Does not return, so callers go on as if the check had passed. An empty key blames the object
// itself instead of one of its fields.
void FieldReader::Fail(std::string_view key, const std::string& message) const {
  throw ContentError(_file, key.empty() ? _path : PathOf(key), message);
}

const json* FieldReader::Field(std::string_view key) {
  // Marked even when absent, which is harmless since Finish walks only the keys present. A key
  // holding null is returned as a value, so "damping": null fails as a wrong type and does not
  // fall back to the default.
  _read.insert(std::string(key));
  auto it = _node.find(key);
  if (it == _node.end()) return nullptr;
  return &*it;
}

// Does not mark the key: one that is only tested here still counts as unknown in Finish.
bool FieldReader::Has(std::string_view key) const { return _node.contains(key); }
void FieldReader::Skip(std::string_view key) { _read.insert(std::string(key)); }

namespace {
// Whole numbers as ints; a value beyond the int range (18446744073709551615 would wrap to -1) is
// no value at all.
bool IntValue(const json& v, int& out) {
  // Has to come before the signed test, because is_number_integer is true for unsigned values as
  // well and would send them through a signed conversion.
  if (v.is_number_unsigned()) {
    const auto value = v.get<unsigned long long>();
    if (value > static_cast<unsigned long long>(INT32_MAX)) return false;
    out = static_cast<int>(value);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const auto value = v.get<long long>();
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int>(value);
  return true;
}
// Numbers as floats; one too large for a float (1e300 would become infinity) is refused.
bool FloatValue(const json& v, float& out) {
  if (!v.is_number()) return false;
  const auto value = v.get<double>();
  // Compared as a double, before the cast, since converting a value outside the float range is
  // undefined behaviour.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value);
  return true;
}
}  // namespace

void FieldReader::Int(std::string_view key, int& out) {
  const json* v = Field(key);
  if (!v) return;
  // Decided by how the number is written: 3 passes, while 3.0 is stored as floating point and
  // fails. A whole number that is merely too big, such as 3000000000, gets the range message below
  // instead.
  if (!v->is_number_integer()) Fail(key, "expected an integer");
  if (!IntValue(*v, out)) Fail(key, "integer out of range");
}

void FieldReader::Float(std::string_view key, float& out) {
  const json* v = Field(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "expected a number");
  if (!FloatValue(*v, out)) Fail(key, "number out of range for a float");
}

void FieldReader::Bool(std::string_view key, bool& out) {
  const json* v = Field(key);
  if (!v) return;
  if (!v->is_boolean()) Fail(key, "expected true or false");
  out = v->get<bool>();
}

void FieldReader::String(std::string_view key, std::string& out) {
  const json* v = Field(key);
  if (!v) return;
  if (!v->is_string()) Fail(key, "expected a string");
  out = v->get<std::string>();
}

void FieldReader::Vector3(std::string_view key, Vec3& out) {
  const json* v = Field(key);
  if (!v) return;
  // Filled on the side so that a fault in a later element, as in [1, 2, "x"], leaves the caller's
  // vector unchanged.
  Vec3 value;
  if (!v->is_array() || v->size() != 3 || !FloatValue((*v)[0], value.x) || !FloatValue((*v)[1], value.y) ||
      !FloatValue((*v)[2], value.z))
    Fail(key, "expected [x, y, z] of float numbers");
  out = value;
}

namespace {
// `read` converts one element, false when it is not a T in range.
template <class T, class Read>
void ReadList(FieldReader& reader, const json* v, std::string_view key, std::vector<T>& out, Read read,
              const char* what) {
  if (!v) return;
  if (!v->is_array()) reader.Fail(key, std::string("expected an array of ") + what);
  std::vector<T> values(v->size());
  // The index joins the path, so a bad third element of "ids" is reported at "/ids/2" in a
  // top-level object.
  for (std::size_t i = 0; i < v->size(); ++i)
    if (!read((*v)[i], values[i])) reader.Fail(std::string(key) + "/" + std::to_string(i), std::string("expected ") + what);
  // Replaces the caller's list and does not add to it; an empty array therefore clears the
  // defaults.
  out = std::move(values);
}
}  // namespace

void FieldReader::IntList(std::string_view key, std::vector<int>& out) {
  ReadList<int>(*this, Field(key), key, out, IntValue, "integers in the int range");
}
void FieldReader::FloatList(std::string_view key, std::vector<float>& out) {
  ReadList<float>(*this, Field(key), key, out, FloatValue, "numbers in the float range");
}
void FieldReader::StringList(std::string_view key, std::vector<std::string>& out) {
  ReadList<std::string>(
      *this, Field(key), key, out,
      [](const json& e, std::string& value) {
        if (!e.is_string()) return false;
        value = e.get<std::string>();
        return true;
      },
      "strings");
}

void FieldReader::Record(std::string_view key, const std::function<void(FieldReader&)>& read) {
  const json* v = Field(key);
  if (!v) return;
  // The constructor throws when the value is not an object, so the callback gets only readers over
  // objects.
  FieldReader nested(*v, _file, PathOf(key), _context);
  read(nested);
  nested.Finish();
}

void FieldReader::RecordList(std::string_view key, const std::function<void(std::size_t, FieldReader&)>& read) {
  const json* v = Field(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "expected an array of objects");
  for (std::size_t i = 0; i < v->size(); ++i) {
    // For element 1 of a top-level "waves" the path is "/waves/1", and a fault in its "count"
    // field reads "/waves/1/count".
    FieldReader nested((*v)[i], _file, PathOf(key) + "/" + std::to_string(i), _context);
    read(i, nested);
    // Each element is checked for unknown fields before the next is read, so the callback must
    // read or skip all the keys it allows.
    nested.Finish();
  }
}

// Catches misspelled keys: "dampng" would otherwise be ignored and the default used without
// notice.
void FieldReader::Finish() {
  for (auto it = _node.begin(); it != _node.end(); ++it)
    if (!_read.count(it.key())) Fail(it.key(), "unknown field");
}

// Marks the list as read and gives its length; the elements are then fetched one at a time with
// ReferenceElement. An absent list counts as empty.
std::size_t FieldReader::BeginList(std::string_view key) {
  const json* v = Field(key);
  if (!v) return 0;
  if (!v->is_array()) Fail(key, "expected an array of references");
  return v->size();
}

void FieldReader::ReferenceField(std::string_view key, std::string expected, Assign assign) {
  const json* v = Field(key);
  if (!v) return;
  ReferenceValue(*v, PathOf(key), std::move(expected), std::move(assign));
}

void FieldReader::ReferenceElement(std::string_view key, std::size_t index, std::string expected, Assign assign) {
  // Relies on BeginList having found an array under this key: a missing key throws a plain JSON
  // exception without this file's path, and the index is not checked, so it must be below the
  // length BeginList gave.
  const json& list = _node.at(key);
  ReferenceValue(list[index], PathOf(key) + "/" + std::to_string(index), std::move(expected), std::move(assign));
}

void FieldReader::ReferenceValue(const json& value, const std::string& path, std::string expected, Assign assign) {
  // An explicit null clears the target at once and needs no context, unlike an absent key, which
  // leaves the target alone.
  if (value.is_null()) {
    assign(nullptr);
    return;
  }
  // Exactly one member is allowed, so an object with both "ref" and "asset" is refused, and
  // begin() below is sure to be the target string.
  if (!value.is_object() || value.size() != 1 || !(value.contains("ref") || value.contains("asset")) ||
      !value.begin()->is_string())
    throw ContentError(_file, path, "expected a reference: {\"ref\": \"id\"}, {\"asset\": \"path\"} or null");
  std::string target = value.begin()->get<std::string>();
  if (!_context) throw ContentError(_file, path, "references cannot be resolved here");
  if (value.contains("asset")) {
    Asset* asset = nullptr;
    try {
      // In a cycle of assets this returns an instance whose fields are still being read, so assign
      // should store the pointer and not rely on the contents.
      asset = &_context->Assets().Load(target);
    } catch (const ContentError&) {
      // A path that names no asset file is the fault of this reference; a fault inside the asset
      // is reported where it is.
      if (std::string fault = AssetPathFault(_context->Assets(), target); !fault.empty())
        throw ContentError(_file, path, fault);
      throw;
    } catch (const std::exception& error) {
      throw ContentError(_file, path, error.what());
    }
    // assign gets the base type and answers false when the asset is not of the type the field
    // wants.
    if (!assign(asset))
      throw ContentError(_file, path, "asset " + target + " is a " + DescribeType(*asset) + ", expected " + expected);
    return;
  }
  if (!_context->AcceptsObjectRefs()) throw ContentError(_file, path, "an asset cannot refer to scene objects");
  // Carries the file and path along, so a fault found after this reader is gone can still name the
  // reference.
  _context->Defer({_file, path, target, std::move(expected), std::move(assign)});
}

}  // namespace engine::content
