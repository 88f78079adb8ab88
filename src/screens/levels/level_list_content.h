#pragma once
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the level lists for content: "LevelsCollection", "AdditiveSceneModeSpawnConfig".
void RegisterLevelListContent(engine::content::ContentRegistry& registry);

}  // namespace mh
