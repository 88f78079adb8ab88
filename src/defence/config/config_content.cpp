/*
 * Ties each content type name to the class that reads it; a changed string no longer matches
 * content using it.
 */
#include "defence/config/config_content.h"

#include "defence/config/camps_config.h"
#include "defence/config/game_config.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterDefenceConfigContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<GameConfig>("GameConfig");
  registry.RegisterAsset<CampsConfig>("CampsConfig");
}

}  // namespace mh
