#include "economy/resources/resource_unit.h"

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"

namespace mh {

int ResourceUnitTemplate::_nextResourceGuid = 0;

void ResourceUnitTemplate::ReadFields(engine::content::FieldReader& reader) {
  ViewElement::ReadFields(reader);
  reader.Reference("resourceConfig", resourceConfig);
  if (!resourceConfig) reader.Fail("resourceConfig", "must name the resources configuration");
  reader.Int("resourceTypeId", resourceTypeId);
}

void ResourceUnitTemplate::OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  ResourceUnit& unit = world.GetOrAdd<ResourceUnit>(entity);
  unit.ResourceTypeId = resourceTypeId;
  const ResourceParameters* parameters = resourceConfig ? resourceConfig->GetResourceParameters(resourceTypeId) : nullptr;
  if (parameters) {
    unit.ResourceAmount = parameters->resourceAmountInOneUnit;
    unit.IsMoney = parameters->isMoney;
  } else {
    engine::log::Error(DebugName() + ": resource type " + std::to_string(resourceTypeId) +
                       " is not in the resources configuration; the unit is worth nothing");
  }
  unit.ResourceGUID = ++_nextResourceGuid;
  unit.SceneTransform = &GetTransform();
}

}  // namespace mh

namespace mh {

int TemplateResourceType(const engine::content::Template& unitTemplate) {
  const auto& document = unitTemplate.Document();
  if (!document || !document->contains("objects")) return -1;
  for (const auto& object : (*document)["objects"]) {
    if (!object.contains("components")) continue;
    for (const auto& component : object["components"])
      if (component.value("type", "") == "ResourceUnitTemplate") return component.value("resourceTypeId", 0);
  }
  return -1;
}

}  // namespace mh
