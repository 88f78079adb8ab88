/*
 * Turns authored camp fields into entity data and carries out the looks the camp systems ask for.
 * ReadFields fills a component from content, then EntityInit puts tags, ids or a reference back to
 * the component on the entity; through that reference a system later reaches methods such as
 * UnlockSafeZone or SetDestructionStage. Size changes run as tweens: the disc and each gate part
 * keep one handle and kill the old tween before a new scale is set, so two never drive the same
 * transform.
 */
#include "defence/camp/camp_scene_components.h"

#include "economy/zones/zone_components.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace mh {
namespace {

engine::tween::TweenRunner& Tweens() { return engine::Engine::Instance().Extension<engine::tween::TweenRunner>(); }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void BuildingIdComponent::ReadFields(engine::content::FieldReader& reader) { reader.Int("_id", _id); }

void BuildingIdComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<BuildingId>(entity).Id = _id;
}

void GateComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<GateTag>(entity);
}

void NeedCheckSafeZoneTagComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<NeedCheckSafeZoneTag>(entity);
}

void SpawnPointComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_spawnPointTransform", _spawnPointTransform);
}

void SpawnPointComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<SpawnPoint>(entity).PointTransform = _spawnPointTransform;
}

void SafeZoneComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("_safeZoneId", _safeZoneId);
  reader.Reference("_maskTransform", _maskTransform);
  reader.Reference("_lockedObject", _lockedObject);
  reader.Reference("_unlockedObject", _unlockedObject);
}

void SafeZoneComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  SafeZone& zone = world.GetOrAdd<SafeZone>(entity);
  zone.Id = _safeZoneId;
  zone.Component = this;
}

// A restored zone gets its size at once, while one that grows during play is animated over
// increaseTime. Without a disc only the two looks are switched.
void SafeZoneComponent::UnlockSafeZone(float diameter, bool animated, float increaseTime) {
  SetActive(_lockedObject, false);
  SetActive(_unlockedObject, true);
  if (!_maskTransform) return;
  engine::Transform& mask = _maskTransform->GetTransform();
  const engine::Vec3 end{diameter, diameter, diameter};
  if (!animated) {
    _increase.Kill(false);
    mask.SetLocalScale(end);
    return;
  }
  _increase.Kill(true);
  // Growth starts from half the present size: a disc at 6 unlocked to 10 drops to 3, then grows to
  // 10. The old tween is ended first because it drives the scale read here.
  const float start = mask.LocalScale().x / 2;
  _increase = engine::tween::ScaleTo(Tweens(), mask, end, increaseTime).From(engine::Vec3{start, start, start});
}

void SafeZoneComponent::LockSafeZone(float lockDiameter) {
  // A growth still running would overwrite the locked size.
  _increase.Kill(false);
  if (_maskTransform) _maskTransform->GetTransform().SetLocalScale({lockDiameter, lockDiameter, lockDiameter});
  SetActive(_unlockedObject, false);
  SetActive(_lockedObject, true);
}

float SafeZoneComponent::CurrentDiameter() const { return _maskTransform ? _maskTransform->GetTransform().LocalScale().x : 0.f; }

void UpgradeStoreVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_smokeParticles", _smokeParticles);
}

void UpgradeStoreVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  SafeZoneDependentVisual& visual = world.GetOrAdd<SafeZoneDependentVisual>(entity);
  visual.Owner = this;
  visual.Component = this;
  world.GetOrAdd<LockedInteractiveZoneTag>(entity);
  SetSafeZoneVisual(false);
}

void UpgradeStoreVisualComponent::SetSafeZoneVisual(bool inSafeZone) {
  if (_smokeParticles) engine::render::PlayWithChildren(*_smokeParticles, inSafeZone);
}

// Must run before the first Toggle: the scale kept here is the size the part grows back to, and
// _active must match the scene for Toggle to detect a change.
void VisualPart::Init() {
  if (!_object) return;
  _active = _object->ActiveSelf();
  _initialScale = _object->GetTransform().LocalScale();
}

void VisualPart::Toggle(bool value) {
  if (value == _active || !_object) return;
  // The new state is recorded before the animation ends, so asking for it again meanwhile does not
  // restart the tween.
  _active = value;
  _scale.Kill(true);
  engine::SceneObject* object = _object.Get();
  engine::Ref<engine::SceneObject> ref = _object;
  const engine::Vec3 zero{0, 0, 0};
  if (value) {
    // Scaled to zero while still inactive, so the part does not flash at full size.
    object->GetTransform().SetLocalScale(zero);
    object->SetActive(true);
    _scale = engine::tween::ScaleTo(Tweens(), object->GetTransform(), _initialScale, GateVisualComponent::kPartAnimationTime)
                 .From(zero);
  } else {
    // The object stays active until it has shrunk. The callback holds its own reference to the
    // object, not to this part, and tests it because it runs after this call has returned.
    _scale = engine::tween::ScaleTo(Tweens(), object->GetTransform(), zero, GateVisualComponent::kPartAnimationTime)
                 .From(_initialScale)
                 .OnComplete([ref] {
                   if (ref) ref->SetActive(false);
                 });
  }
}

void GateVisualParts::Init() {
  // Starting from an empty list keeps a repeated Init from doubling the parts.
  _parts.clear();
  for (const engine::Ref<engine::SceneObject>& object : _objects) _parts.push_back({object, {}, {}, false});
  for (VisualPart& part : _parts) part.Init();
}

void GateVisualParts::Toggle(bool value) {
  for (VisualPart& part : _parts) part.Toggle(value);
}

void GateVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  _visualDestructionStages.clear();
  reader.RecordList("_visualDestructionStages", [this](std::size_t, engine::content::FieldReader& group) {
    group.ReferenceList("_parts", _visualDestructionStages.emplace_back()._objects);
  });
}

void GateVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<GateVisual>(entity).Component = this;
  for (GateVisualParts& group : _visualDestructionStages) group.Init();
  SetDestructionStage(0);
}

void GateVisualComponent::SetDestructionStage(int stageIndex) {
  const int n = static_cast<int>(_visualDestructionStages.size());
  if (stageIndex < 0 || stageIndex >= n) {
    engine::log::Error("Incorrect destruction stage number");
    return;
  }
  _stage = stageIndex;
  // With 3 groups and stage 1, groups 2 and 1 are shown and group 0 is hidden. Parts already in
  // the right state ignore the call, so going from stage 1 to 2 only shrinks group 1.
  for (int i = n - 1; i >= stageIndex; --i) _visualDestructionStages[static_cast<std::size_t>(i)].Toggle(true);
  for (int i = stageIndex - 1; i >= 0; --i) _visualDestructionStages[static_cast<std::size_t>(i)].Toggle(false);
}

}  // namespace mh
