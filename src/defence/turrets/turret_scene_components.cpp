/*
 * Drives what a turret slot shows: its base stub, the look of its level, the text panel and the
 * kick and flash of a shot. EntityInit registers the visual component on the entity, so that other
 * code can reach it as turret visual, shooting animation or safe zone visual. SetLevelVisual picks
 * the current look, which Shoot then uses and SetSafeZoneVisual consults before showing a base.
 * Shoot only starts the effect; Update advances it by frame time, and EndShot puts the gun back
 * and clears the state.
 */
#include "defence/turrets/turret_scene_components.h"

#include <cmath>
#include <cstdio>

#include "defence/config/camps_config.h"
#include "defence/turrets/turret_components.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fields.h"

namespace mh {
namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The shortest text of a float, as the panel shows numbers ("0.9", "16").
std::string Shortest(float value) {
  // %g prints at most six significant digits, which hides float noise: 0.9f widened to double
  // still prints as "0.9".
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 128. Values outside the range are limited first,
// which keeps each channel to two hex digits; fmax also turns a NaN into 0.
int Channel(float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); }

}  // namespace

void TurretComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<Turret>(entity);
}

void TurretLevelDataUI::ReadFields(engine::content::FieldReader& reader) {
  engine::ui::ReadColor(reader, "_upgradeTextColor", _upgradeTextColor);
  reader.Reference("_levelText", _levelText);
  reader.Reference("_damageText", _damageText);
  reader.Reference("_attackSpeedText", _attackSpeedText);
}

// A zero delta gives the bare number. Otherwise the sign is written by hand and the size comes
// from fabs, so a minus is not printed twice: value 10, delta 2.5 and pure green give
// "10<color=#00FF00>(+2.5)</color>".
std::string TurretLevelDataUI::GetResultedString(float value, float deltaValue) const {
  std::string text = Shortest(value);
  if (deltaValue == 0) return text;
  // Six hex digits and the terminator take seven of these characters.
  char color[8];
  std::snprintf(color, sizeof color, "%02X%02X%02X", Channel(_upgradeTextColor.r), Channel(_upgradeTextColor.g),
                Channel(_upgradeTextColor.b));
  return text + "<color=#" + color + ">(" + (deltaValue >= 0 ? "+" : "-") + Shortest(std::fabs(deltaValue)) +
         ")</color>";
}

void TurretLevelDataUI::UpdateData(int level, float damage, float attackSpeed, float newLevelDamageDelta,
                                   float newLevelAttackSpeedDelta) {
  if (_levelText) _levelText->text = "LEVEL " + std::to_string(level);
  if (_damageText) _damageText->text = GetResultedString(damage, newLevelDamageDelta);
  if (_attackSpeedText) _attackSpeedText->text = GetResultedString(attackSpeed, newLevelAttackSpeedDelta);
}

// The flash is only ever switched off here; showing a look must not light it, since Shoot does
// that.
void TurretLevelVisual::Toggle(bool value) const {
  SetActive(Gun, value);
  for (const auto& part : VisualParts) SetActive(part, value);
  if (!value) SetActive(Flash, false);
}

void TurretVisualComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_inSafeZoneBaseVisual", _inSafeZoneBaseVisual);
  reader.Reference("_outSafeZoneBaseVisual", _outSafeZoneBaseVisual);
  // Cleared first so that reading the fields again replaces the looks instead of appending to
  // them.
  _levelVisuals.clear();
  reader.RecordList("_levelVisuals", [this](std::size_t, engine::content::FieldReader& r) {
    TurretLevelVisual& visual = _levelVisuals.emplace_back();
    r.Reference("Gun", visual.Gun);
    r.Reference("ShootingPoint", visual.ShootingPoint);
    r.ReferenceList("VisualParts", visual.VisualParts);
    r.Reference("Flash", visual.Flash);
  });
  reader.Reference("_turretLevelDataUI", _turretLevelDataUI);
  reader.Reference("_campsConfig", _campsConfig);
}

void TurretVisualComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _world = &world;
  _entity = entity;
  world.GetOrAdd<TurretVisual>(entity).Component = this;
  ShootingAnimations& animations = world.GetOrAdd<ShootingAnimations>(entity);
  // Owner is what ShootingAnimations::Get tests: once this component is gone, Get returns null
  // instead of the raw pointer.
  animations.Owner = this;
  animations.Component = this;
  SafeZoneDependentVisual& visual = world.GetOrAdd<SafeZoneDependentVisual>(entity);
  visual.Owner = this;
  visual.Component = this;
  // A slot counts as outside the camp until SetSafeZoneVisual says otherwise. This only picks the
  // stub and does not change what is visible.
  _currentBaseVisual = _outSafeZoneBaseVisual;
}

// Every look is hidden before one is shown, so the call works from any earlier level. With three
// looks, level 4 shows index 2, while _shownLevel and the panel still use 4.
void TurretVisualComponent::SetLevelVisual(int level) {
  const int count = static_cast<int>(_levelVisuals.size());
  if (level >= count) engine::log::Error("TURRETS: visuals amount less than turrets levels");
  for (const TurretLevelVisual& visual : _levelVisuals) visual.Toggle(false);
  _shownLevel = level;
  // With no looks at all the base stays visible even for a built level. The entity's gun and
  // muzzle references are left unchanged on this path.
  if (level < 0 || count == 0) {
    _current = -1;
    SetActive(_currentBaseVisual, true);
    if (_turretLevelDataUI) _turretLevelDataUI->Owner().SetActive(false);
    return;
  }
  // Past the authored looks the last one stands for the higher levels.
  _current = level < count ? level : count - 1;
  const TurretLevelVisual& visual = _levelVisuals[static_cast<std::size_t>(_current)];
  visual.Toggle(true);
  SetActive(_currentBaseVisual, false);
  if (_world && _world->IsAlive(_entity)) {
    // Only components the entity already has are updated, so they must be added before this call
    // to receive the new gun and muzzle.
    if (RotationObject* gun = _world->TryGet<RotationObject>(_entity)) gun->Transform = visual.Gun;
    if (ShootingUnit* unit = _world->TryGet<ShootingUnit>(_entity)) unit->ShootPointTransform = visual.ShootingPoint;
  }
  if (_turretLevelDataUI) _turretLevelDataUI->Owner().SetActive(true);
  UpdateUI(level);
}

// Levels count from 0 here but from 1 on the panel. The values come from the configuration, not
// from the entity, and a level outside the table leaves the old text standing.
void TurretVisualComponent::UpdateUI(int level) {
  if (!_turretLevelDataUI || !_campsConfig) return;
  const auto& levels = _campsConfig->Turrets.Parameters;
  if (level < 0 || level >= static_cast<int>(levels.size())) return;
  const ShootingData& p = levels[static_cast<std::size_t>(level)].TurretShootingData;
  // The deltas stay zero at the last level, which makes the panel drop the bracketed part. A
  // quicker next level shows a negative change: reload 0.9 then 0.7 gives "0.9 (-0.2)", with the
  // bracket coloured.
  float damageDelta = 0, reloadDelta = 0;
  if (level + 1 < static_cast<int>(levels.size())) {
    const ShootingData& q = levels[static_cast<std::size_t>(level + 1)].TurretShootingData;
    damageDelta = q.Damage - p.Damage;
    reloadDelta = q.Reload - p.Reload;
  }
  _turretLevelDataUI->UpdateData(level + 1, p.Damage, p.Reload, damageDelta, reloadDelta);
}

// The stub is chosen first and then hidden again if a look is shown, so _currentBaseVisual is
// already right when SetLevelVisual later drops below 0.
void TurretVisualComponent::SetSafeZoneVisual(bool inSafeZone) {
  SetActive(_inSafeZoneBaseVisual, inSafeZone);
  SetActive(_outSafeZoneBaseVisual, !inSafeZone);
  _currentBaseVisual = inSafeZone ? _inSafeZoneBaseVisual : _outSafeZoneBaseVisual;
  // A built turret shows its level, not the base.
  SetActive(_currentBaseVisual, _current < 0);
}

// Works on the gun and flash remembered at the shot, not on the current look, so a level change in
// mid-shot still returns the right gun to its place. It does nothing visible when no shot is
// running.
void TurretVisualComponent::EndShot() {
  if (_kickedGun) _kickedGun->GetTransform().SetLocalPosition(_gunRest);
  SetActive(_flashShown, false);
  _kickedGun = nullptr;
  _flashShown = nullptr;
  _shotTime = -1;
}

void TurretVisualComponent::Shoot(float) {
  // A shot still running is ended before the rest position is read. Otherwise a quick second shot
  // would store the kicked-back position as rest, and the gun would creep backwards.
  EndShot();
  if (_current < 0) return;
  const TurretLevelVisual& visual = _levelVisuals[static_cast<std::size_t>(_current)];
  _kickedGun = visual.Gun;
  if (_kickedGun) _gunRest = _kickedGun->GetTransform().LocalPosition();
  _flashShown = visual.Flash;
  SetActive(_flashShown, true);
  _shotTime = 0;
}

void TurretVisualComponent::Update() {
  // A negative time means that no shot is running.
  if (_shotTime < 0) return;
  _shotTime += engine::Engine::Instance().GetTime().deltaTime;
  // The flash goes out before the kick ends, so this branch may run on several frames; a long
  // frame can pass both limits at once.
  if (_shotTime >= kFlashTime) SetActive(_flashShown, false);
  if (_shotTime >= kKickTime) {
    EndShot();
    return;
  }
  // Back along the barrel at once, then home again.
  if (_kickedGun) {
    engine::Transform& gun = _kickedGun->GetTransform();
    // The offset is full at the shot and shrinks linearly to zero: at 0.075 s, half of kKickTime,
    // it is 0.06.
    const float back = kRecoil * (1 - _shotTime / kKickTime);
    // The position is computed from the rest point each frame, so offsets do not add up. The gun's
    // current rotation turns the backward vector into its parent's space, so the kick follows the
    // barrel while the gun turns.
    gun.SetLocalPosition(_gunRest + gun.LocalRotation() * engine::Vec3{0, 0, -back});
  }
}

}  // namespace mh
