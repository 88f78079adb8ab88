#pragma once
// The camp's scene side: each component puts its data on its entity when the entity is made.
// - SafeZoneComponent: the zone's lit disc (its uniform scale is the zone's diameter) and its two
//   looks; the open look holds what only an open zone shows, its Light among them. Unlock shows the
//   open look and sets or grows the disc; Lock shows the locked look with the small disc.
// - UpgradeStoreVisualComponent: the store's smoke plays while its zone stands in an open safe
//   zone. On creation the zone is locked: a zone that starts in the dark is never told it left.
// - GateVisualComponent: groups of parts, shown from the last group down to the stage's; each
//   part shrinks away (or grows back) in 0.3 s.
#include <deque>
#include <vector>

#include "defence/camp/camp_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/tween_handle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace mh {

class BuildingIdComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  int _id = 0;
};

class GateComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class NeedCheckSafeZoneTagComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class SpawnPointComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  engine::Ref<engine::SceneObject> _spawnPointTransform;
};

class SafeZoneComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void UnlockSafeZone(float diameter, bool animated, float increaseTime);
  void LockSafeZone(float lockDiameter);
  // The disc's current diameter (its x scale).
  [[nodiscard]] float CurrentDiameter() const;

  int _safeZoneId = 0;
  engine::Ref<engine::SceneObject> _maskTransform;
  engine::Ref<engine::SceneObject> _lockedObject;
  engine::Ref<engine::SceneObject> _unlockedObject;
  engine::tween::TweenHandle _increase;
};

class UpgradeStoreVisualComponent : public ViewComponent, public ISafeZoneDependentVisual {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void SetSafeZoneVisual(bool inSafeZone) override;

  engine::Ref<engine::SceneObject> _smokeParticles;
};

struct VisualPart {
  engine::Ref<engine::SceneObject> _object;
  engine::Vec3 _initialScale;
  engine::tween::TweenHandle _scale;
  bool _active = false;

  void Init();
  void Toggle(bool value);
};

struct GateVisualParts {
  std::vector<engine::Ref<engine::SceneObject>> _objects;  // as authored; Init makes the parts
  std::vector<VisualPart> _parts;

  void Init();
  void Toggle(bool value);
};

class GateVisualComponent : public ViewComponent {
 public:
  static constexpr float kPartAnimationTime = 0.3f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  // Stage 0 shows every group; stage i hides the groups below i. A stage past the groups is
  // logged and changes nothing.
  void SetDestructionStage(int stageIndex);
  [[nodiscard]] int Stage() const { return _stage; }

  // A deque: the authored references resolve into the groups after the whole file is read.
  std::deque<GateVisualParts> _visualDestructionStages;

 private:
  int _stage = 0;
};

}  // namespace mh
