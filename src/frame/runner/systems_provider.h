#pragma once
// A system provider contributes one nested collection to a top-level collection. It may register
// one-frame types on `endFrame` (removed at the end of the top-level collection), on its own
// collection (removed where they stand), and inject objects into `mainSystems` (seen by every
// provider's systems) or into its own collection (seen by its own only).
#include <memory>

#include "platform/ecs/collection.h"
#include "platform/ecs/world.h"

namespace mh {

class ISystemsProvider {
 public:
  virtual ~ISystemsProvider() = default;
  virtual std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world,
                                                                    engine::ecs::SystemCollection& endFrame,
                                                                    engine::ecs::SystemCollection& mainSystems) = 0;
};

// The warning logged when the game scene runs without the application container.
extern const char* const kMissingAppContainerWarning;

// True when the application container exists. Otherwise logs the warning, vibrates once, asks
// for the init scene and returns false: the caller then builds nothing.
bool EnsureAppContainer();

}  // namespace mh
