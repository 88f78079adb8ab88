#pragma once
// The systems of "CameraUtils".
// - CamerasInitSystem (init step): one `BoundCamera` entity per binding, in the authored order.
//   A binding whose camera is none (or gone) is skipped with a log line.
// - CameraSwitchSystem (each frame): every `SwitchCameraSignal`, in filter order, enables the
//   cameras with its id (aiming them at its targets, none clearing them) and disables all others,
//   then leaves its entity. So the last request of a frame decides, and an id no camera has leaves
//   every camera disabled.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

class CameraBindings;

class CamerasInitSystem : public engine::ecs::System {
 public:
  explicit CamerasInitSystem(const CameraBindings& bindings) : _bindings(bindings) {}
  void Inject(engine::ecs::Injector& in) override;
  void Init() override;

  [[nodiscard]] const CameraBindings& Bindings() const { return _bindings; }

 private:
  const CameraBindings& _bindings;
  engine::ecs::World* _world = nullptr;
};

class CameraSwitchSystem : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _requests = nullptr;
  engine::ecs::Filter* _cameras = nullptr;
};

}  // namespace mh
