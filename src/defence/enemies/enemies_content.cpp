/*
 * Registers the enemies' configuration asset and their scene components with the content registry,
 * pairing each C++ type with the string name under which content refers to it.
 */
#include "defence/enemies/enemies_content.h"

#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_scene_components.h"

namespace mh {

void RegisterEnemiesContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<EnemiesConfig>("EnemiesConfig");
  registry.RegisterComponent<EnemyComponent>("EnemyComponent");
  registry.RegisterComponent<TargetPointComponent>("TargetPointComponent");
  registry.RegisterComponent<NavigationPointsComponent>("NavigationPointsComponent");
  registry.RegisterComponent<EnemyVisualComponent>("EnemyVisualComponent");
}

}  // namespace mh
