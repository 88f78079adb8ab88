#include "services/cameras/cameras_content.h"

#include "platform/content/registry.h"
#include "services/cameras/camera_bindings.h"

namespace mh {

void RegisterCamerasContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<CameraBindings>("CameraBindings");
}

}  // namespace mh
