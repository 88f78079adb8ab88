/*
 * Builds the camera systems from the scene's authored bindings, which must be set by the time the
 * systems are requested.
 */
#include "services/cameras/camera_utils_provider.h"

#include <stdexcept>

#include "platform/content/field_reader.h"
#include "services/cameras/camera_bindings.h"
#include "services/cameras/camera_systems.h"

namespace mh {

void CameraUtilsProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_cameraBindings", _cameraBindings);
}

std::unique_ptr<engine::ecs::SystemCollection> CameraUtilsProvider::GetSystems(engine::ecs::World& world,
                                                                               engine::ecs::SystemCollection&,
                                                                               engine::ecs::SystemCollection&) {
  if (!_cameraBindings) throw std::runtime_error(DebugName() + ": _cameraBindings is not set");
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  // The init system keeps a reference to the bindings, not a copy, so the component has to live at
  // least until Init has run. It is added before the switch system, which works on the entities it
  // makes.
  systems->Add<CamerasInitSystem>(*_cameraBindings);
  systems->Add<CameraSwitchSystem>();
  return systems;
}

}  // namespace mh
