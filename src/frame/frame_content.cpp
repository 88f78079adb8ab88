#include "frame/frame_content.h"

#include "frame/containers/installers.h"
#include "frame/containers/mono_container.h"
#include "frame/lifetime/objects_lifetime_service_provider.h"
#include "frame/physics/physics_listeners.h"
#include "frame/physics/uphysics_provider.h"
#include "frame/runner/ecs_startup.h"
#include "frame/startup/app_startup.h"
#include "frame/startup/fps_locker.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "frame/views/view_hub_provider.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterFrameContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<AppContainer>("AppContainer");
  registry.RegisterComponent<SceneContainer>("SceneContainer");
  registry.RegisterComponent<MonoInstaller>("MonoInstaller");
  registry.RegisterAsset<SOInstaller>("SOInstaller");
  registry.RegisterComponent<AppStartup>("AppStartup");
  registry.RegisterComponent<FPSLocker>("FPSLocker");
  registry.RegisterComponent<EcsStartup>("EcsStartup");
  registry.RegisterAsset<ObjectsLifetimeServiceProvider>("ObjectsLifetimeServiceProvider");
  registry.RegisterComponent<ViewElement>("ViewElement");
  registry.RegisterComponent<EntityRef>("EntityRef");
  registry.RegisterComponent<TriggerListener>("TriggerListener");
  registry.RegisterComponent<CollisionListener>("CollisionListener");
  registry.RegisterComponent<RigidbodyRef>("RigidbodyRef");
  registry.RegisterAsset<UPhysicsProvider>("UPhysicsProvider");
  registry.RegisterAsset<ViewHubProvider>("ViewHubProvider");
}

}  // namespace mh
