/*
 * Passes one content registry to the engine's modules in turn: physics, render, camera, UI,
 * animation and audio. It registers nothing directly and keeps no state, so a new module's types
 * need a call added here.
 */
#include "platform/host/engine_content.h"

#include "platform/animation/animation_content.h"
#include "platform/audio/audio_content.h"
#include "platform/camera/camera_content.h"
#include "platform/content/registry.h"
#include "platform/physics/physics_content.h"
#include "platform/render/render_content.h"
#include "platform/ui/ui_content.h"

namespace engine {

void RegisterEngineContent(content::ContentRegistry& registry) {
  physics::RegisterPhysicsContent(registry);
  render::RegisterRenderContent(registry);
  camera::RegisterCameraContent(registry);
  ui::RegisterUiContent(registry);
  animation::RegisterAnimationContent(registry);
  audio::RegisterAudioContent(registry);
}

}  // namespace engine
