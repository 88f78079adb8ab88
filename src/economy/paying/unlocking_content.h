#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the content types of the economy's unlocking for content.
void RegisterUnlockingContent(engine::content::ContentRegistry& registry);

}  // namespace mh
