/*
 * Checks for the application container and falls back to the init scene when there is none.
 */
#include "frame/runner/systems_provider.h"

#include "frame/containers/mono_container.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"

namespace mh {

const char* const kMissingAppContainerWarning =
    "<color=darkblue>Corlith:</color> App container not initialized, resolved via init scene load\n"
    "LOOK AT: README.md#start-up-and-the-app-container";

bool EnsureAppContainer() {
  if (AppContainer::Instance()) return true;
  engine::log::Warning(kMissingAppContainerWarning);
  engine::Engine& engine = engine::Engine::Instance();
  engine.GetHaptics().Vibrate();
  // Scene 0 is the init scene. Single mode replaces the current scene, so anything the caller
  // built now would be wasted.
  engine.LoadScene(0, engine::LoadSceneMode::Single);
  return false;
}

}  // namespace mh
