/*
 * Sets up a throwaway assets folder and an engine over it, so that streaming tests can load
 * scenes, levels and assets and check what came and went. The StreamingTest constructor points
 * g_events at its own list, writes the JSON files and registers the types they name. As frames
 * run, Marker components add their events to that list through g_events. The destructor tears the
 * engine down first and clears the pointer after, so a Marker dying with the engine still has a
 * list to write to.
 */
#pragma once
// A small assets folder for the streaming tests: build settings with two scenes ("game", the
// one the game starts in, and "arena", a level scene), level templates and configuration assets,
// and an engine over it. Components note their events into one list so tests can see when
// objects appear and go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/event_recorder.h"
#include "support/temp_assets.h"

namespace streamingtest {

// Not owned, and null while no StreamingTest is alive. Being inline, it is one variable for every
// source file that includes this header.
inline scenetest::EventList* g_events = nullptr;

// Notes its events under its label.
class Marker : public engine::Component {
 public:
  std::string label;
  void ReadFields(engine::content::FieldReader& reader) override { reader.String("label", label); }

 protected:
  void Awake() override { Note("Awake"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Stamps the event with the engine's current frame number, so a test can tell in which frame it
  // came. Without a list the event is dropped.
  void Note(const char* event) {
    if (g_events) g_events->Add(label, event, GetEngine().GetTime().frameCount);
  }
};

class Tuning : public engine::content::Asset {
 public:
  float speed = 1;
  void ReadFields(engine::content::FieldReader& reader) override { reader.Float("speed", speed); }
};

class Palette : public engine::content::Asset {
 public:
  std::string colour;
  void ReadFields(engine::content::FieldReader& reader) override { reader.String("colour", colour); }
};

constexpr float kFrame = 1.f / 60.f;

// A level template: a root "<prefix>_camp" with one child per entry of `children`.
inline std::string LevelJson(const std::string& prefix, const std::vector<std::string>& children) {
  // Names are pasted in unescaped, so they must not hold quotes or backslashes. LevelJson("l2",
  // {"l2_farm"}) gives l2_camp and, under it, l2_farm at [1, 0, 2], each with a Marker labelled
  // with its own id.
  std::string text = R"({"objects": [{"id": ")" + prefix + R"(_camp", "components": [{"type": "Marker", "label": ")" +
                     prefix + R"(_camp"}]})";
  // The root is always written first, so each child can start with a comma. With no children the
  // list holds the root alone.
  for (const std::string& child : children)
    text += R"(, {"id": ")" + child + R"(", "parent": ")" + prefix + R"(_camp", "position": [1, 0, 2],
              "components": [{"type": "Marker", "label": ")" +
            child + R"("}]})";
  return text + "]}";
}

class StreamingTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine already exists when the files are
  // written and the types registered. No frame has run by then.
  StreamingTest() {
    g_events = &events;
    assets.Write(
        "build_settings.json",
        R"({"scenes": ["scenes/game.json", "scenes/arena.json", "scenes/broken.json"], "fixedDeltaTime": 0.02})");
    assets.Write("scenes/game.json", R"({"objects": [
      {"id": "runner", "components": [{"type": "Marker", "label": "runner"}]},
      {"id": "keeper", "keepOnLoad": true, "components": [{"type": "Marker", "label": "keeper"}]}
    ]})");
    // Two roots and one child: arena_tower names arena_gate as its parent, which lets tests tell
    // root objects from all objects.
    assets.Write("scenes/arena.json", R"({"objects": [
      {"id": "arena_gate", "components": [{"type": "Marker", "label": "arena_gate"}]},
      {"id": "arena_tower", "parent": "arena_gate", "components": [{"type": "Marker", "label": "arena_tower"}]},
      {"id": "arena_spawn", "components": [{"type": "Marker", "label": "arena_spawn"}]}
    ]})");
    // Valid JSON, but the second object names a component type nobody registered.
    assets.Write("scenes/broken.json", R"({"objects": [
      {"id": "ruin", "components": [{"type": "Marker", "label": "ruin"}]},
      {"id": "ghost", "components": [{"type": "Phantom"}]}
    ]})");
    assets.Write("levels/level_01.json", LevelJson("l1", {"l1_mine", "l1_turret", "l1_gate"}));
    assets.Write("levels/level_02.json", LevelJson("l2", {"l2_farm"}));
    assets.Write("config/tuning.json", R"({"type": "Tuning", "speed": 2.5})");
    // The names given here must match the "type" strings in the JSON above.
    E().Registry().RegisterComponent<Marker>("Marker");
    E().Registry().RegisterAsset<Tuning>("Tuning");
    E().Registry().RegisterAsset<Palette>("Palette");
  }
  ~StreamingTest() override {
    engine.reset();
    g_events = nullptr;
  }

  engine::Engine& E() { return *engine; }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) E().Frame(kFrame);
  }
  [[nodiscard]] long FrameCount() { return E().GetTime().frameCount; }
  // Gives the first object of that name in the engine's order, or null when there is none, so
  // duplicate names hide the later ones.
  [[nodiscard]] engine::SceneObject* Find(const std::string& name) {
    for (engine::SceneObject* o : E().AllObjects())
      if (o->Name() == name) return o;
    return nullptr;
  }
  [[nodiscard]] std::vector<std::string> SceneNames() {
    std::vector<std::string> out;
    for (engine::Scene* s : E().LoadedScenes()) out.push_back(s->Name());
    return out;
  }
  [[nodiscard]] static std::vector<std::string> RootNames(const engine::Scene& scene) {
    std::vector<std::string> out;
    for (engine::SceneObject* o : scene.RootObjects()) out.push_back(o->Name());
    return out;
  }
  // The path is relative to the assets folder. A missing file throws a filesystem_error instead of
  // giving zero.
  [[nodiscard]] std::size_t FileSize(const std::string& path) {
    return static_cast<std::size_t>(std::filesystem::file_size(assets.Root() / path));
  }

  // The order of these members matters: the engine's initialiser reads assets.Root(), so assets
  // must be declared before it.
  testsupport::TempAssets assets;
  scenetest::EventList events;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineConfig{assets.Root()});
};

}  // namespace streamingtest
