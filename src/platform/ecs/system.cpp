/*
 * Gives systems their destructor and a display name taken from the object's runtime type.
 */
#include "platform/ecs/system.h"

#include <typeinfo>

#include "platform/core/type_name.h"

namespace engine::ecs {

System::~System() = default;

std::string System::Name() const { return std::string(ShortTypeName(DemangledName(typeid(*this).name()))); }

}  // namespace engine::ecs
