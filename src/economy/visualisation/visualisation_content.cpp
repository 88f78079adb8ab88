/*
 * Makes the pile storage and the two label components available to the content registry, each
 * under a string equal to its class name, so renaming a class leaves its registered string
 * unchanged.
 */
#include "economy/visualisation/visualisation_content.h"

#include "economy/visualisation/pile_storage_visualization.h"
#include "economy/visualisation/stack_full_label.h"
#include "economy/visualisation/world_point_label.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterVisualisationContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<PileResourceStorageVisualizationComponent>("PileResourceStorageVisualizationComponent");
  registry.RegisterComponent<StackFullLabel>("StackFullLabel");
  registry.RegisterComponent<WorldPointLabel>("WorldPointLabel");
}

}  // namespace mh
