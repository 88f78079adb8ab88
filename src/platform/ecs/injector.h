#pragma once
// What a system sees while it is injected: the world of its collection, and the collection's
// injected objects (see InjectMap for the matching rule).
// - Service(field) sets the field to the first assignable object; with no match the field keeps
//   its value. Required(field) throws std::runtime_error naming the type and the system instead.
#include <stdexcept>
#include <string_view>

#include "platform/core/type_name.h"
#include "platform/ecs/inject_map.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace engine::ecs {

class Injector {
 public:
  Injector(const InjectMap& records, ecs::World* world, const System& target)
      : _records(&records), _world(world), _target(&target) {}

  // Throws std::logic_error when the collection has no world.
  [[nodiscard]] ecs::World& World() const;
  [[nodiscard]] bool HasWorld() const { return _world != nullptr; }

  template <class... Inc>
  [[nodiscard]] FilterQuery<TypeList<Inc...>, TypeList<>> Filter() const {
    return World().Filter<Inc...>();
  }

  template <class T>
  bool Service(T*& field) const {
    if (T* found = _records->Find<T>()) {
      field = found;
      return true;
    }
    return false;
  }

  template <class T>
  void Required(T*& field) const {
    if (!Service(field)) ThrowMissing(TypeName<T>());
  }

  template <class T>
  [[nodiscard]] bool Has() const {
    return _records->Find<T>() != nullptr;
  }

  template <class T>
  [[nodiscard]] T* Find() const {
    return _records->Find<T>();
  }

  [[nodiscard]] const InjectMap& Records() const { return *_records; }
  [[nodiscard]] const System& Target() const { return *_target; }

 private:
  [[noreturn]] void ThrowMissing(std::string_view type) const;

  const InjectMap* _records;
  ecs::World* _world;
  const System* _target;
};

}  // namespace engine::ecs
