#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the screen system's components and assets for content.
void RegisterScreenContent(engine::content::ContentRegistry& registry);

}  // namespace mh
