#pragma once
// Scenes for the physics tests, built in code: an engine on a throw-away assets folder with the
// layers "Default", "Player" and "Zone" and a 0.02 s physics step, components that write every
// contact event they hear into one shared list, and a mover that drives a kinematic body.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace physicstest {

using namespace engine;
using namespace engine::physics;

constexpr float kStep = 0.02f;

// "listener: OnTriggerEnter other" for each event, in delivery order.
class ContactLog {
 public:
  void Add(std::string line) { lines.push_back(std::move(line)); }
  [[nodiscard]] int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines)
      if (l == line) ++n;
    return n;
  }
  std::vector<std::string> lines;
};

// Notes the contact events of its object under `name`; a hook may act on one right after.
class ContactRecorder : public Component, public IContactListener {
 public:
  ContactRecorder(ContactLog& log, std::string name) : log(&log), name(std::move(name)) {}

  ContactLog* log;
  std::string name;
  std::function<void(const std::string& event, Collider& other)> hook;
  std::vector<Collision> collisions;  // copies of the entered ones, read in the same frame

  void OnTriggerEnter(Collider& other) override { Note("OnTriggerEnter", other); }
  void OnTriggerExit(Collider& other) override { Note("OnTriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Note("OnCollisionEnter", c.collider());
  }
  void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", c.collider()); }

 private:
  void Note(const std::string& event, Collider& other) {
    log->Add(name + ": " + event + " " + other.Owner().Name());
    if (hook) hook(event, other);
  }
};

// Moves its kinematic body by `stepMove` on every physics step.
class Mover : public Component {
 public:
  Vec3 stepMove;

 protected:
  void FixedUpdate() override {
    auto* body = Owner().GetComponent<Rigidbody>();
    body->MovePosition(GetTransform().Position() + stepMove);
  }
};

class PhysicsScene {
 public:
  // `physicsSettings`, when given, is written as assets/physics_settings.json.
  explicit PhysicsScene(std::optional<std::string> physicsSettings = std::nullopt) {
    assets.Write("build_settings.json",
                 R"({"scenes": [], "fixedDeltaTime": 0.02, "layers": ["Default", "Player", "Zone"]})");
    if (physicsSettings) assets.Write("physics_settings.json", *physicsSettings);
    engine = std::make_unique<Engine>(EngineConfig{assets.Root(), 1});
    engine->ReadBuildSettings();
  }

  [[nodiscard]] PhysicsWorld& World() { return engine->Extension<PhysicsWorld>(); }
  [[nodiscard]] int Layer(const char* name) const { return engine->LayerIndex(name); }

  SceneObject& Object(const std::string& name, Vec3 position = {}, const char* layer = "Default") {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetLocalPosition(position);
    o.SetLayer(engine->LayerIndex(layer));
    return o;
  }
  // A static trigger box.
  SceneObject& Zone(const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = Object(name, position, "Zone");
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    Listen(o);
    return o;
  }
  // A kinematic sphere body moved by `stepMove` every step.
  SceneObject& Walker(const std::string& name, Vec3 position, Vec3 stepMove, float radius = 0.5f,
                      const char* layer = "Player") {
    SceneObject& o = Object(name, position, layer);
    o.AddComponent<SphereCollider>().radius = radius;
    auto& body = o.AddComponent<Rigidbody>();
    body.isKinematic = true;
    o.AddComponent<Mover>().stepMove = stepMove;
    Listen(o);
    return o;
  }
  ContactRecorder& Listen(SceneObject& o) { return o.AddComponent<ContactRecorder>(log, o.Name()); }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine->Frame(kStep);
  }

  testsupport::TempAssets assets;
  ContactLog log;  // outlives the engine, whose end still sends events
  std::unique_ptr<Engine> engine;
};

}  // namespace physicstest
