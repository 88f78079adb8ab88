#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace engine {

// Names the engine's own component types (colliders, bodies...) for content. Hosts call it once,
// before the game registers its types.
void RegisterEngineContent(content::ContentRegistry& registry);

}  // namespace engine
