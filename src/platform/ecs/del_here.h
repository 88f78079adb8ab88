#pragma once
// A system that removes component T from every entity that has it, each time it runs; placed by
// SystemCollection::DelHere<T>() for one-frame components. Removing an entity's last component
// destroys the entity.
#include <string>

#include "platform/core/type_name.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace engine::ecs {

template <class T>
class DelHereSystem final : public System {
 public:
  void Inject(Injector& in) override {
    _filter = &in.World().Filter<T>().End();
    _pool = &in.World().GetPool<T>();
  }

  void Run() override {
    // A reset hook may destroy other holders of T, which the loop still visits: hence Has.
    for (Entity e : *_filter) {
      if (_pool->Has(e)) _pool->Del(e);
    }
  }

  [[nodiscard]] std::string Name() const override { return "remove:" + std::string(ShortTypeName(TypeName<T>())); }

 private:
  ecs::Filter* _filter = nullptr;
  Pool<T>* _pool = nullptr;
};

}  // namespace engine::ecs
