/*
 * Registers the NPC navigation types, after the engine's navigation content they build on. Content
 * finds a type by the string given here, so changing a string breaks authored data while renaming
 * a class does not.
 */
#include "npc/navigation/npc_navigation_content.h"

#include "npc/navigation/navigation_config.h"
#include "npc/navigation/navigation_scene_components.h"
#include "npc/navigation/waiting_line_component.h"
#include "platform/content/registry.h"
#include "platform/navigation/navigation_content.h"

namespace mh {

void RegisterNpcNavigationContent(engine::content::ContentRegistry& registry) {
  engine::navigation::RegisterNavigationContent(registry);  // the agents, surfaces and obstacles they use
  // An asset, so several NavigationComponents can refer to the same numbers.
  registry.RegisterAsset<NavigationConfig>("NavigationConfig");
  registry.RegisterComponent<NavigationComponent>("NavigationComponent");
  registry.RegisterComponent<MovementTargetsForNPCComponent>("MovementTargetsForNPCComponent");
  registry.RegisterComponent<WaitingLineComponent>("WaitingLineComponent");
  registry.RegisterComponent<NavMeshBaker>("NavMeshBaker");
}

}  // namespace mh
