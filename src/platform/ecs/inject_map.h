#pragma once
// The objects a collection hands to its systems, keyed by type, in the order they were given.
// - Set replaces a record of the same key in place, else appends: "map order" is first-given order.
// - Find<T> returns the first object assignable to T: a record keyed exactly T, or, when T is
//   polymorphic, one whose object derives from engine::Object and dynamic_casts to T.
//   No run-time reflection: the key is a compile-time type identity.
// - A record may co-own its object (injected as a shared_ptr).
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_name.h"

namespace engine::ecs {

struct InjectRecord {
  TypeId key;
  void* object = nullptr;              // a K*, K being the key type
  engine::Object* asObject = nullptr;  // the same object, when K derives from engine::Object
  std::shared_ptr<void> owner;         // set when the record co-owns the object
};

class InjectMap {
 public:
  template <class K>
  void Set(K* object, std::shared_ptr<void> owner = {}) {
    using Key = std::remove_cv_t<K>;
    if (object == nullptr) ThrowNull(TypeName<Key>());
    Key* mutableObject = const_cast<Key*>(object);
    InjectRecord record;
    record.key = TypeIdOf<Key>();
    record.object = static_cast<void*>(mutableObject);
    if constexpr (std::is_convertible_v<Key*, engine::Object*>)
      record.asObject = static_cast<engine::Object*>(mutableObject);
    record.owner = std::move(owner);
    Put(std::move(record));
  }

  // Replaces the record of the same key in place, or appends.
  void Put(InjectRecord record);
  // Takes every record of `parent`: a parent record replaces ours of the same key in place.
  void MergeFrom(const InjectMap& parent);

  template <class T>
  [[nodiscard]] T* Find() const {
    const TypeId want = TypeIdOf<T>();
    for (const InjectRecord& r : _records) {
      if (r.key == want) return static_cast<T*>(r.object);
      if constexpr (std::is_class_v<T> && std::is_polymorphic_v<T>) {
        if (r.asObject != nullptr) {
          if (T* cast = dynamic_cast<T*>(r.asObject)) return cast;
        }
      }
    }
    return nullptr;
  }

  [[nodiscard]] const std::vector<InjectRecord>& Records() const { return _records; }
  [[nodiscard]] bool Empty() const { return _records.empty(); }
  void Clear() { _records.clear(); }

 private:
  [[noreturn]] static void ThrowNull(std::string_view key);
  std::vector<InjectRecord> _records;
};

}  // namespace engine::ecs
