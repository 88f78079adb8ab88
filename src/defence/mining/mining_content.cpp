/*
 * Ties three content type names to their scene component classes: the deposit, its stage visual,
 * and the trigger through which a swing reports its hit.
 */
#include "defence/mining/mining_content.h"

#include "defence/mining/mining_scene_components.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterMiningContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<MineableComponent>("MineableComponent");
  registry.RegisterComponent<MineableVisualComponent>("MineableVisualComponent");
  registry.RegisterComponent<MiningAnimationsEventTrigger>("MiningAnimationsEventTrigger");
}

}  // namespace mh
