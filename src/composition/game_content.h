#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names every scene component and asset type of the game for content.
void RegisterGameContent(engine::content::ContentRegistry& registry);

}  // namespace mh
