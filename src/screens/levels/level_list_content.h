#pragma once
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the level lists, the level spawner and its loading view, and the progression loader for content.
void RegisterLevelListContent(engine::content::ContentRegistry& registry);

}  // namespace mh
