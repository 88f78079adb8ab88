/*
 * Builds the system collection that serves screen requests and hooks the UIUpdate cleanup into the
 * end-of-frame collection.
 */
#include "screens/ui_core/ui_core_systems_provider.h"

#include <stdexcept>

#include "platform/content/field_reader.h"
#include "screens/ui_core/screen_components.h"
#include "screens/ui_core/screen_switch_system.h"
#include "screens/ui_core/screens_collection.h"

namespace mh {

void UICoreSystemsProvider::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_screens", _screens);
  reader.Reference("_uiRoot", _uiRoot);
}

std::unique_ptr<engine::ecs::SystemCollection> UICoreSystemsProvider::GetSystems(engine::ecs::World& world,
                                                                                 engine::ecs::SystemCollection& endFrame,
                                                                                 engine::ecs::SystemCollection&) {
  // Both checks come before endFrame is touched, so a throw leaves it unchanged.
  if (!_screens) throw std::runtime_error(DebugName() + ": _screens (the ScreensCollection) is not set");
  if (!_uiRoot) throw std::runtime_error(DebugName() + ": _uiRoot (the parent of the screens) is not set");
  auto systems = std::make_unique<engine::ecs::SystemCollection>(world, kCollectionName);
  // Ahead of the switch system, so tags it adds last until the next run; after it, they would be
  // removed in the run that added them.
  systems->DelHere<ScreenUpdateTag>();
  // The system keeps plain pointers to both, so they must outlive it.
  systems->Add<ScreenSwitchSystem>(*_screens, _uiRoot->GetTransform());
  endFrame.DelHere<UIUpdate>();
  return systems;
}

}  // namespace mh
