#include "frame/frame_content.h"

#include "frame/containers/installers.h"
#include "frame/containers/mono_container.h"
#include "frame/lifetime/objects_lifetime_service_provider.h"
#include "frame/runner/ecs_startup.h"
#include "frame/startup/app_startup.h"
#include "frame/startup/fps_locker.h"
#include "frame/startup/progression_info_save_data_loader.h"
#include "platform/content/registry.h"

namespace mh {

void RegisterGameContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<AppContainer>("AppContainer");
  registry.RegisterComponent<SceneContainer>("SceneContainer");
  registry.RegisterComponent<MonoInstaller>("MonoInstaller");
  registry.RegisterAsset<SOInstaller>("SOInstaller");
  registry.RegisterComponent<AppStartup>("AppStartup");
  registry.RegisterComponent<FPSLocker>("FPSLocker");
  registry.RegisterComponent<ProgressionInfoSaveDataLoader>("ProgressionInfoSaveDataLoader");
  registry.RegisterComponent<EcsStartup>("EcsStartup");
  registry.RegisterAsset<ObjectsLifetimeServiceProvider>("ObjectsLifetimeServiceProvider");
}

}  // namespace mh
