#pragma once
// Content names of the navigation components.
namespace engine::content {
class ContentRegistry;
}

namespace engine::navigation {

// Registers "NavMeshAgent", "NavMeshSurface" and "NavMeshObstacle".
void RegisterNavigationContent(content::ContentRegistry& registry);

}  // namespace engine::navigation
