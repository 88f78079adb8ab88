#include "platform/host/engine_content.h"

#include "platform/animation/animation_content.h"
#include "platform/camera/camera.h"
#include "platform/content/registry.h"
#include "platform/physics/physics_content.h"
#include "platform/render/light.h"
#include "platform/ui/ui_content.h"

namespace engine {

void RegisterEngineContent(content::ContentRegistry& registry) {
  physics::RegisterPhysicsContent(registry);
  registry.RegisterComponent<render::Light>("Light");
  registry.RegisterComponent<camera::Camera>("Camera");
  ui::RegisterUiContent(registry);
  animation::RegisterAnimationContent(registry);
}

}  // namespace engine
