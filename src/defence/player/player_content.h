#pragma once
// The content types of the player's defence side: its animations, its light and its start position.

namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterDefencePlayerContent(engine::content::ContentRegistry& registry);

}  // namespace mh
