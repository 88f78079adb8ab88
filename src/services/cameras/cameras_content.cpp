/*
 * Registers the camera list and the provider that uses it, both as scene components, under names
 * equal to their class names.
 */
#include "services/cameras/cameras_content.h"

#include "platform/content/registry.h"
#include "services/cameras/camera_bindings.h"
#include "services/cameras/camera_utils_provider.h"

namespace mh {

void RegisterCamerasContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<CameraBindings>("CameraBindings");
  registry.RegisterComponent<CameraUtilsProvider>("CameraUtilsProvider");
}

}  // namespace mh
