/*
 * Drains the ShowScreenTag entities, and for each one walks the known UIScreen entities of its
 * layer, then builds the screen from its template if none matched. The UIScreen entity is the
 * record that a screen exists: it is added once, after a successful build, and later requests only
 * flip Active and call the view. Inject must run before Run, as it supplies the world and both
 * filters.
 */
#include "screens/ui_core/screen_switch_system.h"

#include <string>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "screens/ui_core/ecs_ui_screen.h"
#include "screens/ui_core/screen_components.h"
#include "screens/ui_core/screens_collection.h"

namespace mh {

void ScreenSwitchSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _requests = &in.Filter<ShowScreenTag>().End();
  _uiScreens = &in.Filter<UIScreen>().End();
}

void ScreenSwitchSystem::Run() {
  for (engine::ecs::Entity request : *_requests) {
    const ShowScreenTag tag = _world->Get<ShowScreenTag>(request);
    Handle(tag.Layer, tag.ID);
    _world->Add<UIUpdate>(_world->NewEntity());
    _world->DelEntity(request);
  }
}

void ScreenSwitchSystem::Handle(int layer, int id) {
  bool found = false;
  for (engine::ecs::Entity entity : *_uiScreens) {
    if (!_world->Has<UIScreen>(entity)) continue;
    UIScreen& screen = _world->Get<UIScreen>(entity);
    if (screen.Layer != layer) continue;
    ECSUIScreen* view = screen.Screen.Get();
    // Filter order decides whether the old screen hides before or after the new one shows.
    if (screen.ID == id) {
      screen.Active = true;
      if (view) view->Show();
      _world->GetOrAdd<ScreenUpdateTag>(entity);
      found = true;
    } else if (screen.Active) {
      screen.Active = false;
      if (view) view->Hide();
    }
  }
  // With screen 1 shown, ID -100 matches no entry, so screen 1 is hidden and nothing is built.
  if (!found && id != ShowScreenTag::kHide) Create(layer, id);
}

void ScreenSwitchSystem::Create(int layer, int id) {
  const std::string which = "screen " + std::to_string(id) + " of layer " + std::to_string(layer);
  engine::content::Template* templ = _screens->GetScreen(id, layer);
  if (!templ) {
    engine::log::Error("ScreenSwitchSystem: " + _screens->DebugName() + " has no " + which);
    return;
  }
  engine::Engine& engine = _root->Object().GetEngine();
  std::vector<engine::SceneObject*> roots = engine.Instantiate(*templ, _root);
  ECSUIScreen* view = nullptr;
  for (engine::SceneObject* root : roots)
    if ((view = root->GetComponent<ECSUIScreen>())) break;
  if (!view) {
    engine::log::Error("ScreenSwitchSystem: the template " + templ->Path() + " of " + which +
                       " has no ECSUIScreen on a root object");
    // Nothing is recorded for the failed build, so the next request tries again.
    for (engine::SceneObject* root : roots) engine.Destroy(*root);
    return;
  }
  const engine::ecs::Entity entity = _world->NewEntity();
  // Init precedes Show: without their screen, switchers could not pass to the next step.
  view->Init(*_world, entity, id, layer);
  UIScreen& screen = _world->Add<UIScreen>(entity);
  screen.ID = id;
  screen.Layer = layer;
  screen.Active = true;
  screen.Screen = view;
  view->Show();
  _world->GetOrAdd<ScreenUpdateTag>(entity);
}

}  // namespace mh
