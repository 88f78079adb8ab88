#pragma once
// One visible resource unit: the entity of a unit that lies in a stack, flies, or lies on the
// ground. Its GUID is unique in the running application (never reused, never reset).
#include "economy/resources/resources_config.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine {
class Transform;
namespace content {
class Template;
}
}  // namespace engine

namespace mh {

struct ResourceUnit {
  int ResourceAmount = 0;
  int ResourceTypeId = 0;
  bool IsMoney = false;
  int ResourceGUID = 0;
  engine::Transform* SceneTransform = nullptr;  // valid while the unit's scene view lives
};

// The view element of a unit's template: spawning it gives the entity its ResourceUnit.
class ResourceUnitTemplate : public ViewElement {
 public:
  engine::Ref<ResourcesConfig> resourceConfig;
  int resourceTypeId = 0;

  void ReadFields(engine::content::FieldReader& reader) override;
  // The base spawning, then ResourceUnit from the type's parameters and a fresh GUID (the first
  // of a run is 1). A type the configuration lacks gives amount 0 and logs an error.
  void OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world) override;

 private:
  static int _nextResourceGuid;
};

// The resourceTypeId authored on the first ResourceUnitTemplate of a unit template, read without
// making a copy; -1 when the template has none.
[[nodiscard]] int TemplateResourceType(const engine::content::Template& unitTemplate);

// Lies on the ground (dropped by mining) until someone picks it up.
struct OnGroundResourceTag {};

// On a flying unit picked up from the ground: the collector it is already counted for.
struct BelongsTo {
  engine::ecs::Entity Entity = engine::ecs::Entity::Null();
};

}  // namespace mh
