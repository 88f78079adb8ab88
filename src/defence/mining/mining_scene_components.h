#pragma once
// The scene side of mining.
// - MineableComponent makes its entity a deposit of its type.
// - MineableVisualComponent shows the deposit's destruction stage (one VisualParts per stage) and
//   answers hits with a scale punch, its hit effect (played with the effects below it) and
//   `_hitMaterial` on the deposit's visual parts for the configured changeMaterialTime.
//   SetStage keeps the deposit's navigation obstacle standing except on the last stage (the
//   mined-out look), which walkers may cross; a stage the visual has no parts for shows nothing
//   and keeps the obstacle. DropSpot says where on the ground a dropped unit lands: outside the
//   rock, `_dropDistance` from its middle, on an arc of `_dropArc` degrees facing the miner, one
//   spot per unit the deposit drops over all its stages, so that units lie apart and in view.
// - MiningAnimationsEventTrigger is where a swing animation reports its hit: its exposed method
//   "EmitMineEvent" puts MineEventSignal on the miner's entity.
#include <deque>
#include <vector>

#include "defence/config/resources_type.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/scene_fwd.h"
#include "platform/tween/tween_handle.h"

namespace engine::navigation {
class NavMeshObstacle;
}
namespace engine::render {
class Material;
class ParticleSystem;
}  // namespace engine::render

namespace mh {

class ResourcesConfig;

class MineableComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  ResourcesType _mineableType = ResourcesType::Iron;
};

// The objects that show one stage.
struct VisualParts {
  std::vector<engine::Ref<engine::SceneObject>> _parts;

  void ChangeVisual(bool isActive) const;
};

class MineableVisualComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void SetStage(int index);
  // A hit: the running punch is completed and a new one starts.
  void OnMine();
  // The world offset from the deposit of the `unit`-th of `units` dropped units (0-based, counted
  // over all the stages), for a miner standing at `miner`.
  [[nodiscard]] engine::Vec3 DropSpot(engine::Vec3 miner, int unit, int units) const;

  // A deque: stage records keep their place while the file's references to their parts resolve.
  std::deque<VisualParts> _stages;
  engine::Ref<engine::navigation::NavMeshObstacle> _navMeshObstacle;
  engine::Ref<engine::render::ParticleSystem> _mineVFX;
  engine::Ref<engine::render::Material> _hitMaterial;
  engine::Ref<ResourcesConfig> _resourcesConfig;
  float _dropDistance = 0.f;  // metres from the deposit's middle; 0: at its middle
  float _dropArc = 0.f;       // degrees, 0..360

  static constexpr float kPunchStrength = 0.2f;
  static constexpr float kPunchDuration = 0.2f;
  static constexpr int kPunchVibrato = 10;
  static constexpr float kPunchElasticity = 1.f;

 private:
  void SetObstacle(bool enabled);

  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
  engine::tween::TweenHandle _punch;
};

class MiningAnimationsEventTrigger : public ViewComponent {
 public:
  MiningAnimationsEventTrigger();
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void EmitMineEvent();

 private:
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
