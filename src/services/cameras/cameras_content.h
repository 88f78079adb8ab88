#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the cameras' scene components and their systems provider for content.
void RegisterCamerasContent(engine::content::ContentRegistry& registry);

}  // namespace mh
