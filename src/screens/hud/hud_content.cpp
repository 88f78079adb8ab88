/*
 * Pairs the HUD's widget classes with the names by which content asks for them. A new HUD
 * component that content should create needs a line here, and its string must match the one
 * written in the content.
 */
#include "screens/hud/hud_content.h"

#include "screens/hud/fade.h"
#include "screens/hud/player_resources_ui.h"
#include "screens/hud/resources_counter_component.h"
#include "screens/hud/simple_counter.h"
#include "screens/hud/state_buttons.h"

namespace mh {

void RegisterHudContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<SimpleCounter>("SimpleCounter");
  registry.RegisterComponent<ResourcesCounterComponent>("ResourcesCounterComponent");
  registry.RegisterComponent<Fade>("Fade");
  registry.RegisterComponent<PlayerResourcesUI>("PlayerResourcesUI");
  registry.RegisterComponent<TTSButton>("TTSButton");
  registry.RegisterComponent<StateTransitionButton>("StateTransitionButton");
}

}  // namespace mh
