/*
 * Hands a system its collection's world, or reports what is lacking; both errors name the target
 * system, so a wiring mistake can be traced to it.
 */
#include "platform/ecs/injector.h"

#include <string>

namespace engine::ecs {

ecs::World& Injector::World() const {
  if (_world == nullptr)
    throw std::logic_error("ecs: system '" + _target->Name() + "' asked for a world, but its collection has none");
  return *_world;
}

void Injector::ThrowMissing(std::string_view type) const {
  throw std::runtime_error("ecs: system '" + _target->Name() + "' requires a " + std::string(type) +
                           ", but none was injected");
}

}  // namespace engine::ecs
