/*
 * Ties three component types to their names in the content registry; the names are separate
 * strings, so renaming a class does not change them.
 */
#include "defence/player/player_content.h"

#include "defence/player/player_scene_components.h"
#include "defence/player/player_visual_component.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterDefencePlayerContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<PlayerVisualComponent>("PlayerVisualComponent");
  registry.RegisterComponent<PlayerLightComponent>("PlayerLightComponent");
  registry.RegisterComponent<SpawnPositionComponent>("SpawnPositionComponent");
}

}  // namespace mh
