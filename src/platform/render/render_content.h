#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace engine::render {

// Names the renderer's content types: Light, MeshRenderer, ParticleSystem, RenderSettings
// (components), Material
// and Font (assets).
void RegisterRenderContent(content::ContentRegistry& registry);

}  // namespace engine::render
