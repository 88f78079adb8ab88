#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the cameras' scene components for content: "CameraBindings".
void RegisterCamerasContent(engine::content::ContentRegistry& registry);

}  // namespace mh
