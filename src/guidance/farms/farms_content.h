#pragma once
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// The farms' scene components: the farm, its world panel, and the farm carrier's visual.
void RegisterFarmsContent(engine::content::ContentRegistry& registry);

}  // namespace mh
