#pragma once
// The content types of the stacks' piles and the labels over world points.

namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterVisualisationContent(engine::content::ContentRegistry& registry);

}  // namespace mh
