#pragma once
// Handles ShowScreenTag requests, in filter order, each frame: within the request's layer the
// requested screen is shown (again, if it already was) and any other shown screen hidden; a
// screen never shown before is made from the collection's template under the screens' root.
// ID -100 only hides. Each request signals UIUpdate and is destroyed. A request for a screen
// the collection lacks (or whose template has no ECSUIScreen) is logged once and dropped.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/scene/transform.h"

namespace mh {

class ScreensCollection;
class ECSUIScreen;

class ScreenSwitchSystem : public engine::ecs::System {
 public:
  ScreenSwitchSystem(ScreensCollection& screens, engine::Transform& screensRoot)
      : _screens(&screens), _root(&screensRoot) {}

  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  void Handle(int layer, int id);
  void Create(int layer, int id);

  ScreensCollection* _screens;
  engine::Transform* _root;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _requests = nullptr;
  engine::ecs::Filter* _uiScreens = nullptr;
};

}  // namespace mh
