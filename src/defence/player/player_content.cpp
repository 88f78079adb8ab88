#include "defence/player/player_content.h"

#include "defence/player/player_scene_components.h"

namespace mh {

void RegisterPlayerContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<PlayerLightComponent>("PlayerLightComponent");
  registry.RegisterComponent<SpawnPositionComponent>("SpawnPositionComponent");
}

}  // namespace mh
