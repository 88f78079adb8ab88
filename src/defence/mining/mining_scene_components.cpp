/*
 * Connects deposits and miners in the scene to their entities. EntityInit writes the components
 * the mining systems look for, and those systems call back into the visual: SetStage when the
 * stage changes, OnMine on a hit, DropSpot for each dropped unit. In the other direction, the
 * animation trigger turns a scene event into MineEventSignal on the miner. Visual and trigger keep
 * the entity and world from EntityInit, so before it a hit shows no material and an event is
 * ignored.
 */
#include "defence/mining/mining_scene_components.h"

#include "defence/materials/visual_parts_component.h"
#include "defence/mining/mining_components.h"
#include "economy/resources/resources_config.h"
#include "frame/views/scene_view.h"
#include "platform/content/field_reader.h"
#include "platform/content/range_checks.h"
#include "platform/ecs/world.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace mh {

void MineableComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Enum("_mineableType", _mineableType, kResourcesTypeCount);
}

void MineableComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  Mineable& mineable = world.GetOrAdd<Mineable>(entity);
  mineable.Type = _mineableType;
  mineable.DestructionStage = 0;
}

// This is mh::VisualParts, the scene objects of one stage, not the component of the same name in
// MaterialChanging. Empty references are skipped.
void VisualParts::ChangeVisual(bool isActive) const {
  for (const auto& part : _parts)
    if (part) part->SetActive(isActive);
}

void MineableVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  _stages.clear();
  reader.RecordList("_stages", [this](std::size_t, engine::content::FieldReader& r) {
    r.ReferenceList("_parts", _stages.emplace_back()._parts);
  });
  reader.Reference("_navMeshObstacle", _navMeshObstacle);
  reader.Reference("_mineVFX", _mineVFX);
  reader.Reference("_hitMaterial", _hitMaterial);
  reader.Reference("_resourcesConfig", _resourcesConfig);
  engine::content::checks::ReadNonNegative(reader, "_dropDistance", _dropDistance);
  engine::content::checks::ReadNonNegative(reader, "_dropArc", _dropArc);
  if (_dropArc > 360.f) reader.Fail("_dropArc", "must be at most 360 degrees");
}

// The result is a level offset, not a position: height is left out of the direction, so a miner
// standing higher or lower does not tilt the arc.
engine::Vec3 MineableVisualComponent::DropSpot(engine::Vec3 miner, int unit, int units) const {
  const engine::Vec3 at = GetTransform().Position();
  engine::Vec3 towards{miner.x - at.x, 0, miner.z - at.z};
  // Too short a direction cannot be normalized into a usable one.
  if (towards.SqrLength() <= 1e-8f) {  // a miner on the deposit's middle: the deposit's own facing
    const engine::Vec3 forward = GetTransform().Forward();
    towards = {forward.x, 0, forward.z};
  }
  towards = towards.Normalized();
  // Each unit gets the middle of its own equal slice of the arc. With 4 units on 120 degrees the
  // shares are 0.125, 0.375, 0.625 and 0.875, which give angles of -45, -15, 15 and 45. A single
  // unit has share 0.5 and lands straight towards the miner.
  const float share = units > 0 ? (static_cast<float>(unit) + 0.5f) / static_cast<float>(units) : 0.5f;
  const float angle = _dropArc * (share - 0.5f);
  return engine::Quat::AngleAxis(angle, engine::Vec3::Up()) * towards * _dropDistance;
}

void MineableVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _entity = entity;
  _world = &world;
  world.GetOrAdd<MineableVisual>(entity).Component = this;
}

void MineableVisualComponent::SetObstacle(bool enabled) {
  if (_navMeshObstacle) _navMeshObstacle->SetEnabled(enabled);
}

// Hides each stage before showing one, so two stages are not left visible together. The early
// return for an index out of range comes after the hiding, which is why such a stage shows
// nothing.
void MineableVisualComponent::SetStage(int index) {
  for (const VisualParts& stage : _stages) {
    stage.ChangeVisual(false);
    SetObstacle(true);
  }
  if (index < 0 || index >= static_cast<int>(_stages.size())) return;
  _stages[static_cast<std::size_t>(index)].ChangeVisual(true);
  // With three stages, indexes 0 and 1 keep the obstacle and index 2 takes it away.
  SetObstacle(index != static_cast<int>(_stages.size()) - 1);
}

void MineableVisualComponent::OnMine() {
  // Completed before the next one starts, so that quick hits do not begin a punch from a
  // half-scaled deposit.
  _punch.Kill(true);
  const engine::Vec3 strength{kPunchStrength, kPunchStrength, kPunchStrength};
  _punch = engine::tween::PunchScale(GetEngine().Extension<engine::tween::TweenRunner>(), GetTransform(), strength,
                                     kPunchDuration, kPunchVibrato, kPunchElasticity);
  if (_mineVFX) engine::render::PlayWithChildren(_mineVFX->Owner());
  if (_world && _resourcesConfig)
    MaterialChanging::ShowMaterialFor(*_world, _entity, _hitMaterial.Get(), _resourcesConfig->changeMaterialTime);
}

MiningAnimationsEventTrigger::MiningAnimationsEventTrigger() { ExposeMethod("EmitMineEvent", [this] { EmitMineEvent(); }); }

void MiningAnimationsEventTrigger::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _entity = entity;
  _world = &world;
}

void MiningAnimationsEventTrigger::EmitMineEvent() {
  // The animation can report after the miner's entity has died, or before EntityInit has set the
  // world.
  if (!_world || !_world->IsAlive(_entity)) return;
  // Several reports before the signal is cleared leave one signal, and so count as one hit.
  _world->GetOrAdd<MineEventSignal>(_entity);
}

}  // namespace mh
