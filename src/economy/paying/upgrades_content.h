#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the content types of the economy's upgrades for content.
void RegisterUpgradesContent(engine::content::ContentRegistry& registry);

}  // namespace mh
