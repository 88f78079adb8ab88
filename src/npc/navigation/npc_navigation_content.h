#pragma once
// Content names of the NPC navigation pieces.
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Registers "NavigationConfig", "NavigationComponent", "MovementTargetsForNPCComponent",
// "WaitingLineComponent" and "NavMeshBaker", with the engine's navigation components
// ("NavMeshAgent", "NavMeshSurface", "NavMeshObstacle").
void RegisterNpcNavigationContent(engine::content::ContentRegistry& registry);

}  // namespace mh
