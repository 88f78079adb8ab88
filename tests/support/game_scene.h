#pragma once
// The real game, started from the init scene with the repository's content and a save that lives
// in memory, run until the game scene's runner has built its collections.
#include <memory>
#include <string>

#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/systems_provider.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace testsupport {

class GameScene {
 public:
  GameScene() : engine({MURKHOLD_ASSETS_DIR, 1}) {
    engine::RegisterEngineContent(engine.Registry());
    mh::RegisterGameContent(engine.Registry());
  }

  // Runs frames until the runner is built (at most `frames`); false if it never was.
  bool Run(int frames = 180) {
    if (engine.LoadedScenes().empty()) engine.LoadSceneNow(0);
    for (int i = 0; i < frames && !Runner(); ++i) engine.Frame(1.f / 60.f);
    return Runner() != nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
  }

  [[nodiscard]] mh::EcsStartup* Runner() { return mh::FindBuiltRunner(engine); }

  // The active object of this name, or null.
  [[nodiscard]] engine::SceneObject* ActiveObject(const std::string& name) {
    for (engine::SceneObject* o : engine.AllObjects())
      if (o->Name() == name && o->ActiveInHierarchy()) return o;
    return nullptr;
  }

  // A provider's collection by name, in any of the three top-level collections.
  [[nodiscard]] const engine::ecs::SystemCollection* Find(const std::string& name) {
    mh::EcsStartup* runner = Runner();
    if (!runner) return nullptr;
    for (auto* top : {runner->UpdateSystems(), runner->FixedUpdateSystems(), runner->LateUpdateSystems()})
      for (const auto& system : top->Systems())
        if (const auto* collection = system->AsCollection(); collection && collection->Name() == name)
          return collection;
    return nullptr;
  }

  // The provider of the game scene whose collection has this name, or null.
  [[nodiscard]] mh::ISystemsProvider* ProviderOf(const std::string& name) {
    mh::EcsStartup* runner = Runner();
    if (!runner) return nullptr;
    for (auto* list :
         {&runner->SystemProviders(), &runner->FixedUpdateSystemProviders(), &runner->LateUpdateSystemProviders()})
      for (const auto& entry : *list) {
        auto* provider = dynamic_cast<mh::ISystemsProvider*>(entry.Get());
        if (!provider) continue;
        engine::ecs::World scratch;
        engine::ecs::SystemCollection main(scratch, "scratch"), endFrame(scratch, "scratchEndFrame");
        if (provider->GetSystems(scratch, endFrame, main)->Name() == name) return provider;
      }
    return nullptr;
  }

  engine::Engine engine;
};

}  // namespace testsupport
