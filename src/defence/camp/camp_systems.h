#pragma once
// The camp's rules: safe zones open, grow and light; who stands inside one; interactive zones work
// only inside; the gate's maximum, regeneration, damage stages and defeat.
// - SafeZoneOpening: when a level has spawned, every closed zone opens as saved, opens at level 0
//   when it is open from the start, or shows its locked look. During play a closed zone opens when
//   the living player (neither dying nor dead) walks into its trigger.
// - SafeZoneIncreasing: an opened zone grows one level during play (capped at its last diameter),
//   saved at once; restored zones take their saved level. Its open look (its Light) comes on.
// - SafeZoneEnterExitProcessing: inside means strictly within half the diameter of an open
//   zone's saved level (the rim is outside); enter and exit each raise InSafeZoneUpdatedSignal.
// - InteractiveZoneInSafeZoneProcessing: a zone with a safe-zone visual that enters is unlocked and
//   its visual on; one that leaves is locked and its visual off.
// - GateHealthUpdating: on a spawned level and on upgrades 11 and 12: MaxHealth = BaseHealth +
//   upgrade 11 (a full gate stays full, a damaged one keeps its health), restore time =
//   max(0, BaseHealthRestoreTime - upgrade 12).
// - GateHealthChangedTracking (during play): the gate shows the stage of its health ratio; at 0
//   the round fails and the gate is marked spent (EndHealthTag) until it is whole again.
// - GatePointerTracking: the ray from the player to the gate is cut by the camera's side planes;
//   a gate beyond a screen edge is pointed at from 0.6 m inside that edge (the far look), one in
//   view from the gate itself (the near look); the pointer fills with the gate's health.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/core/object.h"
#include "platform/ecs/world.h"

namespace engine::camera {
class Camera;
}

namespace mh {

class CampsConfig;

class SafeZoneOpening : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _closed = nullptr;
  engine::ecs::Filter* _entered = nullptr;
};

class SafeZoneIncreasing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  CampsConfig* _config = nullptr;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _opened = nullptr;
};

class SafeZoneEnterExitProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  [[nodiscard]] bool Inside(engine::ecs::Entity entity);

  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _outside = nullptr;
  engine::ecs::Filter* _inside = nullptr;
  engine::ecs::Filter* _openZones = nullptr;
};

class InteractiveZoneInSafeZoneProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _entered = nullptr;
  engine::ecs::Filter* _left = nullptr;
};

class GateHealthUpdating : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void SetMaximum();
  void SetRegeneration();

  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _spawned = nullptr;
  engine::ecs::Filter* _upgrades = nullptr;
  engine::ecs::Filter* _gates = nullptr;
};

class GateHealthChangedTracking : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  CampsConfig* _config = nullptr;
  engine::ecs::Filter* _gameplay = nullptr;
  engine::ecs::Filter* _changed = nullptr;
};

class GatePointerTracking : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  // How far short of the screen's edge the far pointer stands, in world units along the ray.
  static constexpr float kEdgeInset = 0.6f;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _pointers = nullptr;
  engine::ecs::Filter* _players = nullptr;
  engine::ecs::Filter* _gates = nullptr;
  engine::Ref<engine::camera::Camera> _camera;  // the main camera, found once
};

}  // namespace mh
