#pragma once
// Start-up of the init scene: initialise the listed services one after another (waiting for the
// asynchronous ones), then the application container, then load the game scene 0.89 s later.
// An error in a service ends start-up there, logged with the service's name: the services after
// it, the container and the game scene are left alone.
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace mh {

class MonoContainer;

class AppStartup : public engine::Component {
 public:
  static constexpr float kGameLoadDelay = 0.89f;
  static constexpr int kGameSceneIndex = 1;

  AppStartup();
  void ReadFields(engine::content::FieldReader& reader) override;

  std::unique_ptr<engine::Routine> InitServices();
  void InitCallback();
  void LoadGame();

  [[nodiscard]] bool LoadStarted() const { return _loadStarted; }
  // Content setters, for start-ups made in code.
  std::vector<engine::Ref<engine::Object>>& Services() { return ServicesToInitBeforeAppStartup; }
  void SetAppContainer(MonoContainer* container);

 protected:
  void Start() override;

 private:
  class StartupRoutine;
  class InitServicesRoutine;

  std::vector<engine::Ref<engine::Object>> ServicesToInitBeforeAppStartup;
  engine::Ref<MonoContainer> appContainer;
  bool _loadStarted = false;
  bool _servicesFailed = false;
};

}  // namespace mh
