#pragma once
// The system runner of the game scene. Enabled, it initialises the scene container, creates the
// world and builds three top-level collections from their provider lists: "UpdateSystems" run
// every frame, "FixedUpdateSystems" on every physics step, "LateUpdateSystems" late every frame.
// Each ends with its end-of-frame collection; the time systems come after that. Disabled or
// destroyed, it destroys the collections and the world.
#include <memory>
#include <string>
#include <vector>

#include "frame/runner/time_service.h"
#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

class MonoContainer;

class EcsStartup : public engine::Component {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

  std::unique_ptr<engine::ecs::SystemCollection> CreateEcsSystems(
      const std::string& systemCollectionName, const std::vector<engine::Ref<engine::Object>>& systemProviders);
  void Cleanup();

  [[nodiscard]] engine::ecs::World* World() const { return _world.get(); }
  [[nodiscard]] engine::ecs::SystemCollection* UpdateSystems() const { return _updateSystems.get(); }
  [[nodiscard]] engine::ecs::SystemCollection* FixedUpdateSystems() const { return _fixedUpdateSystems.get(); }
  [[nodiscard]] engine::ecs::SystemCollection* LateUpdateSystems() const { return _lateUpdateSystems.get(); }
  [[nodiscard]] const TimeService* Time() const { return _time.get(); }

  // Content setters, for runners made in code.
  void SetSceneContainer(MonoContainer* container);
  std::vector<engine::Ref<engine::Object>>& SystemProviders() { return _systemProviders; }
  std::vector<engine::Ref<engine::Object>>& FixedUpdateSystemProviders() { return _fixedUpdateSystemProviders; }
  std::vector<engine::Ref<engine::Object>>& LateUpdateSystemProviders() { return _lateUpdateSystemProviders; }

 protected:
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override { Cleanup(); }
  void OnDestroy() override { Cleanup(); }

 private:
  engine::Ref<MonoContainer> sceneContainer;
  std::vector<engine::Ref<engine::Object>> _systemProviders;
  std::vector<engine::Ref<engine::Object>> _fixedUpdateSystemProviders;
  std::vector<engine::Ref<engine::Object>> _lateUpdateSystemProviders;
  std::unique_ptr<engine::ecs::World> _world;
  std::unique_ptr<engine::ecs::SystemCollection> _updateSystems;
  std::unique_ptr<engine::ecs::SystemCollection> _fixedUpdateSystems;
  std::unique_ptr<engine::ecs::SystemCollection> _lateUpdateSystems;
  std::unique_ptr<TimeService> _time;
};

// The runner that has built its collections, in `scene` (or in any scene), or null.
EcsStartup* FindBuiltRunner(engine::Engine& engine, const engine::Scene* scene = nullptr);

}  // namespace mh
