/*
 * Ties the rig's three component classes to the type names content uses, so this has to run before
 * files naming them are read.
 */
#include "platform/camera/camera_content.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/registry.h"

namespace engine::camera {

void RegisterCameraContent(content::ContentRegistry& registry) {
  registry.RegisterComponent<Camera>("Camera");
  registry.RegisterComponent<CameraBrain>("CameraBrain");
  registry.RegisterComponent<VirtualCamera>("VirtualCamera");
}

}  // namespace engine::camera
