#pragma once
// The content types of the frame: containers and installers, start-up, the runner's providers, views and physics listeners.

namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterFrameContent(engine::content::ContentRegistry& registry);

}  // namespace mh
