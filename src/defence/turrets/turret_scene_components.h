#pragma once
// The turret slots' scene side.
// - TurretComponent: the entity is a turret slot.
// - TurretVisualComponent: the slot's looks: a base stub for inside and one for outside the lit
//   camp, and one look per level (a gun that turns, its muzzle, its parts, a muzzle flash). It is
//   the slot's shooting animations: a shot kicks the gun back and flashes the muzzle (animated by
//   the component itself, so that shooting makes no tweens).
//   SetLevelVisual(level) shows that level's look (a level past the authored looks logs
//   "TURRETS: visuals amount less than turrets levels" and shows the last one), points the
//   slot's gun and muzzle at it and fills the level panel; below 0 it shows the base only.
// - TurretLevelDataUI: the panel over the slot: "LEVEL {0}", the damage and the reload time,
//   each followed by what the next level adds in the upgrade colour.
#include <deque>
#include <string>
#include <vector>

#include "defence/camp/camp_components.h"
#include "defence/shooting/shooting_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/ui/color.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace mh {

class CampsConfig;

class TurretComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class TurretLevelDataUI : public engine::Component {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

  void UpdateData(int level, float damage, float attackSpeed, float newLevelDamageDelta, float newLevelAttackSpeedDelta);
  [[nodiscard]] std::string GetResultedString(float value, float deltaValue) const;

  engine::ui::Color _upgradeTextColor;
  engine::Ref<engine::ui::Text> _levelText;
  engine::Ref<engine::ui::Text> _damageText;
  engine::Ref<engine::ui::Text> _attackSpeedText;
};

struct TurretLevelVisual {
  engine::Ref<engine::SceneObject> Gun;
  engine::Ref<engine::SceneObject> ShootingPoint;
  std::vector<engine::Ref<engine::SceneObject>> VisualParts;
  engine::Ref<engine::SceneObject> Flash;  // shown for a moment at each shot

  void Toggle(bool value) const;
};

class TurretVisualComponent : public ViewComponent, public ISafeZoneDependentVisual, public IShootingAnimations {
 public:
  static constexpr float kFlashTime = 0.07f;
  static constexpr float kRecoil = 0.12f;
  static constexpr float kKickTime = 0.15f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void SetLevelVisual(int level);
  void UpdateUI(int level);
  void SetSafeZoneVisual(bool inSafeZone) override;
  void Shoot(float reload) override;
  // No aim pose: the gun turns to its target by itself.
  void ChangeShootState(bool) override {}

  [[nodiscard]] int ShownLevel() const { return _shownLevel; }

  engine::Ref<engine::SceneObject> _inSafeZoneBaseVisual;
  engine::Ref<engine::SceneObject> _outSafeZoneBaseVisual;
  // A deque: the authored references resolve into the looks after the whole file is read.
  std::deque<TurretLevelVisual> _levelVisuals;
  engine::Ref<TurretLevelDataUI> _turretLevelDataUI;
  engine::Ref<CampsConfig> _campsConfig;

 protected:
  void Update() override;

 private:
  void EndShot();

  engine::ecs::World* _world = nullptr;
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::Ref<engine::SceneObject> _currentBaseVisual;
  int _shownLevel = -1;
  int _current = -1;  // the index of the look shown
  // The running shot's kick and flash: seconds since it fired, the gun it kicks and where it rests.
  float _shotTime = -1.f;
  engine::Ref<engine::SceneObject> _kickedGun;
  engine::Ref<engine::SceneObject> _flashShown;
  engine::Vec3 _gunRest;
};

}  // namespace mh
