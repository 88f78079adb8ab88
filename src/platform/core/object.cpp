/*
 * Names an object by its dynamic type, demangled and then shortened.
 */
#include "platform/core/object.h"

#include <typeinfo>

#include "platform/core/type_name.h"

namespace engine {

std::string Object::DebugName() const { return std::string(ShortTypeName(DemangledName(typeid(*this).name()))); }

}  // namespace engine
