/*
 * Builds and drives the entity world of a scene. OnEnable initialises the container, creates the
 * world, asks the providers for their systems, injects one shared TimeService into the three
 * collections and only then initialises them. The engine's Update, FixedUpdate and LateUpdate
 * calls each run their own collection, and Cleanup takes everything down in reverse order of
 * creation.
 */
#include "frame/runner/ecs_startup.h"

#include "frame/containers/mono_container.h"
#include "frame/runner/systems_provider.h"
#include "frame/runner/time_systems.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace mh {

void EcsStartup::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("sceneContainer", sceneContainer);
  reader.ReferenceList("_systemProviders", _systemProviders);
  reader.ReferenceList("_fixedUpdateSystemProviders", _fixedUpdateSystemProviders);
  reader.ReferenceList("_lateUpdateSystemProviders", _lateUpdateSystemProviders);
}

void EcsStartup::SetSceneContainer(MonoContainer* container) { sceneContainer = container; }

void EcsStartup::OnEnable() {
  if (!EnsureAppContainer()) return;
  // Container first, so that its bindings are in place before any provider is asked for systems. A
  // runner without a container skips this step.
  if (MonoContainer* container = sceneContainer.Get()) container->Init();
  _world = std::make_unique<engine::ecs::World>();

  // Every provider of the three lists is asked before any system is initialised.
  _updateSystems = CreateEcsSystems("UpdateSystems", _systemProviders);
  _fixedUpdateSystems = CreateEcsSystems("FixedUpdateSystems", _fixedUpdateSystemProviders);
  _lateUpdateSystems = CreateEcsSystems("LateUpdateSystems", _lateUpdateSystemProviders);

  const engine::Time& engineTime = GetEngine().GetTime();
  // Added after the providers' systems and the end-frame collection, so it runs last in the frame:
  // the other update systems see the time stored by the frame before.
  _updateSystems->Add<FrameTimeSystem>(engineTime);
  _fixedUpdateSystems->Add<FixedTimeSystem>(engineTime);

  _time = std::make_unique<TimeService>();
  // The first frame reads no frame delta (0), but the clock already stands where the engine's
  // does: a countdown started in that frame (the level's 0.3 s) then measures real time.
  _time->Time = static_cast<float>(engineTime.time);
  // All three collections share this one object, which the runner owns. It has to be injected
  // before Init.
  _updateSystems->Inject<TimeService>(_time.get());
  _fixedUpdateSystems->Inject<TimeService>(_time.get());
  _lateUpdateSystems->Inject<TimeService>(_time.get());

  _updateSystems->Init();
  _fixedUpdateSystems->Init();
  _lateUpdateSystems->Init();
}

std::unique_ptr<engine::ecs::SystemCollection> EcsStartup::CreateEcsSystems(
    const std::string& systemCollectionName, const std::vector<engine::Ref<engine::Object>>& systemProviders) {
  auto collection = std::make_unique<engine::ecs::SystemCollection>(*_world, systemCollectionName);
  auto endFrame = std::make_unique<engine::ecs::SystemCollection>(*_world, systemCollectionName + "EndFrame");
  for (const auto& entry : systemProviders) {
    auto* provider = dynamic_cast<ISystemsProvider*>(entry.Get());
    // Null entries and objects that are not providers are skipped silently, unlike in the
    // installers, where a wrong type throws.
    if (!provider) continue;
    // List order becomes run order. Each provider may also add to the shared end-frame collection,
    // which is held back until the loop is over.
    collection->Add(provider->GetSystems(*_world, *endFrame, *collection));
  }
  // Added last so that signals removed here stay visible to every provider's systems in the same
  // pass.
  collection->Add(std::move(endFrame));
  return collection;
}

void EcsStartup::Update() {
  // Does nothing before OnEnable has finished building or after Cleanup.
  if (_updateSystems && _updateSystems->Initialised()) _updateSystems->Run();
}

void EcsStartup::FixedUpdate() {
  if (_fixedUpdateSystems && _fixedUpdateSystems->Initialised()) _fixedUpdateSystems->Run();
}

void EcsStartup::LateUpdate() {
  if (_lateUpdateSystems && _lateUpdateSystems->Initialised()) _lateUpdateSystems->Run();
}

// Returns the first runner that currently has a world, so one that is not yet enabled or already
// cleaned up is passed over. A null scene means that any scene will do; null comes back when
// nothing matches.
EcsStartup* FindBuiltRunner(engine::Engine& engine, const engine::Scene* scene) {
  for (engine::SceneObject* object : engine.AllObjects()) {
    if (scene && object->GetScene() != scene) continue;
    if (auto* runner = object->GetComponent<EcsStartup>(); runner && runner->World()) return runner;
  }
  return nullptr;
}

void EcsStartup::Cleanup() {
  // Each collection is destroyed before the world it was built on. The pointers are reset along
  // the way, so a second call finds nothing to do.
  if (_lateUpdateSystems) {
    _lateUpdateSystems->Destroy();
    _lateUpdateSystems.reset();
  }
  if (_fixedUpdateSystems) {
    _fixedUpdateSystems->Destroy();
    _fixedUpdateSystems.reset();
  }
  if (_updateSystems) {
    _updateSystems->Destroy();
    _updateSystems.reset();
    // Entities go first, so that their reset hooks (scene views) still find the world.
    _world->DelAllEntities();
    _world.reset();
  }
}

}  // namespace mh
