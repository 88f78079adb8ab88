#include "economy/resources/resource_unit.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/asset_database.h"
#include "platform/content/content_error.h"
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
  const auto& objects = (*document)["objects"];
  if (!objects.is_array()) return -1;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& object = objects[i];
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
    const auto& components = object["components"];
    for (std::size_t j = 0; j < components.size(); ++j) {
      const auto& component = components[j];
      if (!component.is_object() || !component.contains("type") || component["type"] != "ResourceUnitTemplate") continue;
      if (!component.contains("resourceTypeId")) return 0;
      const auto& type = component["resourceTypeId"];
      // Read before the template is built, so a bad value is reported here, in the template's file.
      if (!type.is_number_integer() || type.get<long long>() < 0 || type.get<long long>() > INT32_MAX)
        throw engine::content::ContentError(unitTemplate.Path(),
                                            "/objects/" + std::to_string(i) + "/components/" + std::to_string(j) +
                                                "/resourceTypeId",
                                            "expected a resource type id (an integer >= 0)");
      return type.get<int>();
    }
  }
  return -1;
}

}  // namespace mh
