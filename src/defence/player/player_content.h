#pragma once
// The content types of the player's defence side: its animations.

namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterDefencePlayerContent(engine::content::ContentRegistry& registry);

}  // namespace mh
