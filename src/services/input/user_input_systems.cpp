#include "services/input/user_input_systems.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> UserInputSystems::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection&,
                                                                            engine::ecs::SystemCollection&) {
  return std::make_unique<engine::ecs::SystemCollection>(world, Name());
}

}  // namespace mh
