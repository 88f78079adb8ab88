/*
 * Has contact signals removed by the end-frame collection, which the runner places after all
 * providers' systems, so those systems can read a signal before it goes.
 */
#include "frame/physics/uphysics_provider.h"

#include "frame/physics/physics_signals.h"

namespace mh {

std::unique_ptr<engine::ecs::SystemCollection> UPhysicsProvider::GetSystems(engine::ecs::World& world,
                                                                            engine::ecs::SystemCollection& endFrame,
                                                                            engine::ecs::SystemCollection&) {
  endFrame.DelHere<Collidied>().DelHere<Triggered>();
  return std::make_unique<engine::ecs::SystemCollection>(world, Name());
}

}  // namespace mh
