/*
 * Publishes one scene-owned runner to other code and contributes an empty collection of its own.
 * The reference must be filled, from content or by SetRunner, before GetSystems is called.
 */
#include "services/routines/routine_runner.h"

#include <stdexcept>

#include "frame/containers/mono_container.h"
#include "platform/content/field_reader.h"

namespace mh {

void RoutineRunnerProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("routineRunner", routineRunner);
}

std::unique_ptr<engine::ecs::SystemCollection> RoutineRunnerProvider::GetSystems(
    engine::ecs::World& world, engine::ecs::SystemCollection&, engine::ecs::SystemCollection& mainSystems) {
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  SystemsRoutineRunner* runner = routineRunner.Get();
  // Thrown before the bind and the injection, so neither receives a null runner.
  if (!runner) throw std::runtime_error(DebugName() + ": routineRunner is not set");
  if (AppContainer* app = AppContainer::Instance()) app->Bind<SystemsRoutineRunner>(runner);
  mainSystems.Inject<IRoutineRunner>(runner);
  return systems;
}

}  // namespace mh
