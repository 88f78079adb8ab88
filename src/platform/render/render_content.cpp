/*
 * Binds the renderer's classes to the names that authored content uses for them, four as
 * components and two as assets, in the registry it is given; it keeps no state of its own.
 */
#include "platform/render/render_content.h"

#include "platform/content/registry.h"
#include "platform/render/font.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace engine::render {

void RegisterRenderContent(content::ContentRegistry& registry) {
  registry.RegisterComponent<Light>("Light");
  registry.RegisterComponent<MeshRenderer>("MeshRenderer");
  registry.RegisterComponent<RenderSettings>("RenderSettings");
  registry.RegisterComponent<ParticleSystem>("ParticleSystem");
  registry.RegisterAsset<Material>("Material");
  registry.RegisterAsset<Font>("Font");
}

}  // namespace engine::render
