#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh::MaterialChanging {

// Names the content type of hit materials: the visual parts of an object.
void RegisterMaterialChangingContent(engine::content::ContentRegistry& registry);

}  // namespace mh::MaterialChanging
