/*
 * Ties three navigation component types to the strings that name them in the content registry, so
 * each string here must match the content's spelling.
 */
#include "platform/navigation/navigation_content.h"

#include "platform/content/registry.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace engine::navigation {

void RegisterNavigationContent(content::ContentRegistry& registry) {
  registry.RegisterComponent<NavMeshAgent>("NavMeshAgent");
  registry.RegisterComponent<NavMeshSurface>("NavMeshSurface");
  registry.RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine::navigation
