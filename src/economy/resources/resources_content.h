#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the resource economy's assets and scene components for content: the resources
// configuration, inventories, stacks, unit templates, role markers, sources and counters.
void RegisterEconomyResourcesContent(engine::content::ContentRegistry& registry);

}  // namespace mh
