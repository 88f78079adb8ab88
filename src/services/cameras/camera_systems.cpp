/*
 * Turns the authored bindings into BoundCamera entities once, then answers switch requests from
 * those entities. The two systems share no pointers to each other and meet only in the world, so a
 * binding added after Init gets no entity and cannot be switched.
 */
#include "services/cameras/camera_systems.h"

#include "platform/camera/virtual_camera.h"
#include "platform/log/log.h"
#include "services/cameras/camera_bindings.h"
#include "services/cameras/camera_components.h"

namespace mh {

void CamerasInitSystem::Inject(engine::ecs::Injector& in) { _world = &in.World(); }

void CamerasInitSystem::Init() {
  for (const CameraIDEntry& entry : _bindings.Cameras) {
    if (!entry.Camera) {
      engine::log::Warning("CameraBindings: camera " + std::to_string(entry.ID) + " has no virtual camera; skipped");
      continue;
    }
    BoundCamera& camera = _world->Add<BoundCamera>(_world->NewEntity());
    camera.id = entry.ID;
    camera.Camera = entry.Camera;
  }
}

void CameraSwitchSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _requests = &in.Filter<SwitchCameraSignal>().End();
  _cameras = &in.Filter<BoundCamera>().End();
}

void CameraSwitchSystem::Run() {
  for (engine::ecs::Entity request : *_requests) {
    // This reference points into the component that the Del below removes, so the removal has to
    // stay after the camera loop.
    const SwitchCameraSignal& signal = _world->Get<SwitchCameraSignal>(request);
    for (engine::ecs::Entity entity : *_cameras) {
      BoundCamera& binding = _world->Get<BoundCamera>(entity);
      engine::camera::VirtualCamera* camera = binding.Camera.Get();
      if (!camera) continue;  // its scene object is gone
      // With cameras 0, 0 and 1 and a request for 0, the first two are enabled and aimed, and the
      // third is disabled but keeps its old targets.
      if (binding.id == signal.CameraId) {
        camera->SetEnabled(true);
        camera->SetLookAt(signal.LookAt.Get());
        camera->SetFollow(signal.Follow.Get());
      } else {
        camera->SetEnabled(false);
      }
    }
    _world->Del<SwitchCameraSignal>(request);
  }
}

}  // namespace mh
