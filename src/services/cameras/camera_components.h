#pragma once
// The virtual cameras as the game's world sees them, and the request that switches them.
// - One `BoundCamera` entity (an id and the engine's virtual camera) per authored binding, for the
//   life of the world.
// - `SwitchCameraSignal` is a request entity: the switch system enables the cameras whose id
//   matches, aims them at `LookAt` / `Follow` (none clears the target) and disables every other
//   camera; it removes the request itself, so it needs no end-of-frame removal.
#include "platform/core/object.h"

namespace engine {
class SceneObject;
namespace camera {
class VirtualCamera;
}
}  // namespace engine

namespace mh {

struct BoundCamera {
  int id = 0;
  engine::Ref<engine::camera::VirtualCamera> Camera;
};

struct SwitchCameraSignal {
  engine::Ref<engine::SceneObject> LookAt;
  engine::Ref<engine::SceneObject> Follow;
  int CameraId = 0;
};

}  // namespace mh
