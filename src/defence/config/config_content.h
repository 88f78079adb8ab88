#pragma once
namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the defence's configuration assets for content: "GameConfig", "CampsConfig".
void RegisterDefenceConfigContent(engine::content::ContentRegistry& registry);

}  // namespace mh
