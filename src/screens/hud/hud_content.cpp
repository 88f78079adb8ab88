#include "screens/hud/hud_content.h"

#include "screens/hud/resources_counter_component.h"
#include "screens/hud/simple_counter.h"

namespace mh {

void RegisterHudContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<SimpleCounter>("SimpleCounter");
  registry.RegisterComponent<ResourcesCounterComponent>("ResourcesCounterComponent");
}

}  // namespace mh
