/*
 * Makes the services' types known to content by name. Wallets, cameras and input are handed to
 * their own registration functions, and the remaining providers and routine components are
 * registered directly. The call used for a type, RegisterAsset or RegisterComponent, must fit its
 * kind: MyServicesProvider, for example, is an AssetSystemsProvider.
 */
#include "services/basic/services_content.h"

#include "platform/content/registry.h"
#include "services/basic/my_services_provider.h"
#include "services/camera_switcher/camera_switcher_service_provider.h"
#include "services/cameras/cameras_content.h"
#include "services/currency/currency_content.h"
#include "services/input/input_content.h"
#include "services/routines/routine_runner.h"
#include "services/vibration/vibro_service_provider.h"

namespace mh {

void RegisterServicesContent(engine::content::ContentRegistry& registry) {
  RegisterCurrencyContent(registry);
  RegisterCamerasContent(registry);
  RegisterInputContent(registry);
  registry.RegisterAsset<MyServicesProvider>("MyServicesProvider");
  registry.RegisterComponent<SystemsRoutineRunner>("RoutineRunner");
  registry.RegisterComponent<RoutineRunnerProvider>("RoutineRunnerProvider");
  registry.RegisterAsset<VibroServiceProvider>("VibroServiceProvider");
  registry.RegisterAsset<CameraSwitcherServiceProvider>("CameraSwitcherServiceProvider");
}

}  // namespace mh
