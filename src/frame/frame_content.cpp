/*
 * Fills a ContentRegistry with the types that content can refer to, pairing each class registered
 * directly with a string equal to its class name. Components and assets have separate registration
 * calls, and whole groups owned by other modules are added by their own Register functions, which
 * are given the same registry. The function keeps no state of its own; its effect is on the
 * registry passed in.
 */
#include "frame/frame_content.h"

#include "defence/camp/camp_content.h"
#include "defence/config/config_content.h"
#include "economy/physics/trigger_exit.h"
#include "economy/providers/arcade_idle_mechanic_provider.h"
#include "economy/resources/resources_content.h"
#include "economy/unlocking/unlocking_content.h"
#include "economy/upgrades/upgrades_content.h"
#include "economy/zones/zones_content.h"
#include "defence/health/health_content.h"
#include "defence/mining/mining_content.h"
#include "frame/physics/physics_listeners.h"
#include "frame/containers/installers.h"
#include "frame/containers/mono_container.h"
#include "frame/lifetime/objects_lifetime_service_provider.h"
#include "frame/order/murkhold_provider.h"
#include "frame/physics/uphysics_provider.h"
#include "frame/runner/ecs_startup.h"
#include "frame/startup/app_startup.h"
#include "frame/startup/fps_locker.h"
#include "frame/startup/progression_info_save_data_loader.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "frame/views/view_hub_provider.h"
#include "platform/content/registry.h"
#include "screens/hud/fade.h"
#include "screens/hud/hud_content.h"
#include "screens/hud/state_buttons.h"
#include "screens/ui_core/screen_content.h"
#include "screens/levels/animated_level_loading_view.h"
#include "screens/levels/level_list_content.h"
#include "screens/levels/level_spawner_provider.h"
#include "screens/ui_core/ui_core_systems_provider.h"
#include "services/basic/my_services_provider.h"
#include "services/camera_switcher/camera_switcher_service_provider.h"
#include "services/cameras/camera_utils_provider.h"
#include "services/cameras/cameras_content.h"
#include "services/currency/currency_content.h"
#include "npc/navigation/npc_navigation_content.h"
#include "services/input/input_content.h"
#include "services/input/joystick_provider.h"
#include "services/input/user_input_systems.h"
#include "services/routines/routine_runner.h"
#include "services/vibration/vibro_service_provider.h"

namespace mh {

void RegisterGameContent(engine::content::ContentRegistry& registry) {
  // Both containers inherit MonoContainer's ReadFields, so content gives them the same four
  // fields. They differ in what Install publishes and in how the parent is chosen: AppContainer
  // takes its custom parent without looking at the _useCustomTopContainer flag.
  registry.RegisterComponent<AppContainer>("AppContainer");
  registry.RegisterComponent<SceneContainer>("SceneContainer");
  // The generic installers need different calls because MonoInstaller derives from
  // engine::Component and SOInstaller from engine::content::Asset. A container keeps the two kinds
  // in separate lists for the same reason, and runs the component ones first.
  registry.RegisterComponent<MonoInstaller>("MonoInstaller");
  registry.RegisterAsset<SOInstaller>("SOInstaller");
  registry.RegisterComponent<AppStartup>("AppStartup");
  registry.RegisterComponent<FPSLocker>("FPSLocker");
  registry.RegisterComponent<ProgressionInfoSaveDataLoader>("ProgressionInfoSaveDataLoader");
  // EcsStartup holds its providers as plain engine::Object references and casts each one to
  // ISystemsProvider when it builds. That is why the providers registered below can be a mix of
  // components and assets and still stand in the same list.
  registry.RegisterComponent<EcsStartup>("EcsStartup");
  registry.RegisterAsset<ObjectsLifetimeServiceProvider>("ObjectsLifetimeServiceProvider");

  // A type that belongs to one of these groups is registered inside the group's own function;
  // adding it here as well would submit it to the registry twice.
  RegisterDefenceConfigContent(registry);
  RegisterEconomyResourcesContent(registry);
  RegisterUnlockingContent(registry);
  RegisterUpgradesContent(registry);
  RegisterZonesContent(registry);
  RegisterHealthContent(registry);
  RegisterCurrencyContent(registry);
  RegisterMiningContent(registry);
  RegisterCampContent(registry);
  RegisterHudContent(registry);
  RegisterLevelListContent(registry);

  RegisterScreenContent(registry);
  registry.RegisterComponent<Fade>("Fade");
  registry.RegisterComponent<TTSButton>("TTSButton");
  registry.RegisterComponent<StateTransitionButton>("StateTransitionButton");
  registry.RegisterComponent<ViewElement>("ViewElement");
  registry.RegisterComponent<EntityRef>("EntityRef");
  // TriggerListener and CollisionListener put signals on an entity but do not remove them. The
  // removal is set up by UPhysicsProvider, registered further down, so content that uses these
  // listeners also needs that asset in a runner's provider list.
  registry.RegisterComponent<TriggerListener>("TriggerListener");
  registry.RegisterComponent<CollisionListener>("CollisionListener");
  registry.RegisterComponent<TriggerExitListener>("TriggerExitListener");
  registry.RegisterComponent<RigidbodyRef>("RigidbodyRef");
  registry.RegisterComponent<ColliderRef>("ColliderRef");

  // System providers.
  registry.RegisterAsset<MurkholdProvider>("MurkholdProvider");
  registry.RegisterAsset<ArcadeIdleMechanicProvider>("ArcadeIdleMechanicProvider");
  registry.RegisterAsset<LateArcadeIdleMechanicProvider>("LateArcadeIdleMechanicProvider");
  registry.RegisterComponent<LevelSpawnerProvider>("LevelSpawnerProvider");
  registry.RegisterComponent<AnimatedLevelLoadingView>("AnimatedLevelLoadingView");
  registry.RegisterComponent<UICoreSystemsProvider>("UICoreSystemsProvider");
  registry.RegisterAsset<MyServicesProvider>("MyServicesProvider");
  registry.RegisterComponent<RoutineRunner>("RoutineRunner");
  registry.RegisterComponent<RoutineRunnerProvider>("RoutineRunnerProvider");
  registry.RegisterAsset<VibroServiceProvider>("VibroServiceProvider");
  registry.RegisterAsset<CameraSwitcherServiceProvider>("CameraSwitcherServiceProvider");
  registry.RegisterComponent<CameraUtilsProvider>("CameraUtilsProvider");
  RegisterCamerasContent(registry);
  RegisterInputContent(registry);
  RegisterNpcNavigationContent(registry);
  registry.RegisterAsset<JoystickProvider>("JoystickProvider");
  registry.RegisterAsset<UserInputSystems>("UserInputSystems");
  // Worth listing in a runner even though it contributes no systems: without its end-of-frame
  // removal, Triggered would stay on the entity and its Others list would grow with each new
  // contact.
  registry.RegisterAsset<UPhysicsProvider>("UPhysicsProvider");
  registry.RegisterAsset<ViewHubProvider>("ViewHubProvider");
}

}  // namespace mh
