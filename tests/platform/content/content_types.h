/*
 * Declares assets and components whose ReadFields overrides pass members by reference to a
 * FieldReader, pairing them with JSON keys. Members begin with their in-class initialisers, so
 * whatever a test sees in them is either the default or what was read. RegisterTestContent ties
 * these classes to the type names used in JSON, and has to run on a registry before content that
 * uses those names is loaded.
 */
#pragma once
// Content types for the content tests: an asset with a field of every kind the reader knows, a
// second asset type, and components that hold references of several kinds.
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/field_reader.h"
#include "platform/content/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace contenttest {

using engine::Ref;
using engine::content::FieldReader;

enum class Element { Fire, Water, Earth };
// Passed to reader.Enum as the number of values. The enumerators run from 0 to 2, so adding one
// means raising this too.
constexpr int kElementCount = 3;

// The defaults are neither zero nor empty, so a member that kept its default can be told from one
// that was cleared.
struct Inner {
  int depth = 4;
  std::string note = "plain";
};

struct Row {
  std::string name;
  float weight = 1;
};

class Stats : public engine::content::Asset {
 public:
  int level = 1;
  float weight = 0.5f;
  bool flying = false;
  std::string title = "untitled";
  engine::Vec3 offset{1, 2, 3};
  // Starts with one entry, so a read that appended instead of replacing would leave the 7 in
  // front.
  std::vector<int> ints{7};
  std::vector<float> floats{0.25f};
  std::vector<std::string> tags{"plain"};
  Element element = Element::Water;
  Inner inner;
  std::vector<Row> rows;
  Ref<Stats> next;
  Ref<engine::Object> link;
  // Not read from JSON; it counts OnLoaded calls.
  int loadedCalls = 0;

  void ReadFields(FieldReader& reader) override {
    reader.Int("level", level);
    reader.Float("weight", weight);
    reader.Bool("flying", flying);
    reader.String("title", title);
    reader.Vector3("offset", offset);
    reader.IntList("ints", ints);
    reader.FloatList("floats", floats);
    reader.StringList("tags", tags);
    reader.Enum("element", element, kElementCount);
    reader.Record("inner", [this](FieldReader& r) {
      r.Int("depth", inner.depth);
      r.String("note", inner.note);
    });
    reader.RecordList("rows", [this](std::size_t i, FieldReader& r) {
      // Grows the list by one default Row per element, so a key missing from the element leaves
      // that Row's initialiser in place. This relies on i rising from 0: a lower index after a
      // higher one would cut off rows already read.
      rows.resize(i + 1);
      r.String("name", rows[i].name);
      r.Float("weight", rows[i].weight);
    });
    reader.Reference("next", next);
    reader.Reference("link", link);
  }
  void OnLoaded() override { ++loadedCalls; }
};

class OtherAsset : public engine::content::Asset {};

class Marker : public engine::Component {
 public:
  std::string label;
  void ReadFields(FieldReader& reader) override { reader.String("label", label); }
};

// Has no fields of its own, but content can still point at it by type, as "flag/Badge" does.
class Badge : public engine::Component {};

// Holds one reference of every kind, and a few plain fields.
class Holder : public engine::Component {
 public:
  Ref<engine::SceneObject> object;
  Ref<Marker> marker;
  Ref<engine::Component> any;
  Ref<Stats> stats;
  std::vector<Ref<engine::Object>> mixed;
  int count = 0;
  float speed = 1;
  bool on = false;
  std::string text;
  engine::Vec3 offset;
  std::vector<int> ints;
  std::vector<std::string> tags;
  Element element = Element::Fire;
  Inner inner;
  std::vector<Row> rows;

  void ReadFields(FieldReader& reader) override {
    reader.Reference("object", object);
    reader.Reference("marker", marker);
    reader.Reference("any", any);
    reader.Reference("stats", stats);
    reader.ReferenceList("mixed", mixed);
    reader.Int("count", count);
    reader.Float("speed", speed);
    reader.Bool("on", on);
    reader.String("text", text);
    reader.Vector3("offset", offset);
    reader.IntList("ints", ints);
    reader.StringList("tags", tags);
    reader.Enum("element", element, kElementCount);
    reader.Record("inner", [this](FieldReader& r) {
      r.Int("depth", inner.depth);
      r.String("note", inner.note);
    });
    reader.RecordList("rows", [this](std::size_t i, FieldReader& r) {
      rows.resize(i + 1);
      r.String("name", rows[i].name);
      r.Float("weight", rows[i].weight);
    });
  }
};

// The strings are the values that "type" takes in the JSON, so renaming one breaks the test
// content that uses it.
inline void RegisterTestContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<Stats>("Stats");
  registry.RegisterAsset<OtherAsset>("OtherAsset");
  registry.RegisterComponent<Marker>("Marker");
  registry.RegisterComponent<Badge>("Badge");
  registry.RegisterComponent<Holder>("Holder");
}

}  // namespace contenttest
