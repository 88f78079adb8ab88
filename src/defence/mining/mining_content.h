#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the content types of mining: deposits, their stage visuals, the swing's hit event, and the
// player's visual that plays the swing.
void RegisterMiningContent(engine::content::ContentRegistry& registry);

}  // namespace mh
