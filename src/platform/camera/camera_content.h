#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace engine::camera {

// Names the camera rig's components for content: "Camera", "CameraBrain", "VirtualCamera".
void RegisterCameraContent(content::ContentRegistry& registry);

}  // namespace engine::camera
