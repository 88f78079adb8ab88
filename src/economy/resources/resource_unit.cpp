/*
 * Turns a spawned unit template into a countable resource unit, and lets other code learn a
 * template's type without spawning it. Spawning looks the authored type up in the configuration
 * and writes its worth, a new GUID and the transform into the entity's ResourceUnit. The type
 * lookup works on the template's JSON instead, and the configuration uses it to check that a
 * resource and its template agree.
 */
#include "economy/resources/resource_unit.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/content/range_checks.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"

namespace mh {

// Shared by all unit templates whatever their type, so two units of different types cannot get the
// same GUID either.
int ResourceUnitTemplate::_nextResourceGuid = 0;

void ResourceUnitTemplate::ReadFields(engine::content::FieldReader& reader) {
  ViewElement::ReadFields(reader);
  reader.Reference("resourceConfig", resourceConfig);
  if (!resourceConfig) reader.Fail("resourceConfig", "must name the resources configuration");
  reader.Int("resourceTypeId", resourceTypeId);
}

void ResourceUnitTemplate::OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world) {
  // The base spawning runs first; the unit's data is added on top of it.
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
  // Given even to a unit of unknown type: stacks refuse a GUID they already hold, so a shared
  // value would make them drop units.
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
      // The key is tested before it is read, because indexing a const JSON object with a missing
      // key is undefined in nlohmann::json.
      if (!component.is_object() || !component.contains("type") || component["type"] != "ResourceUnitTemplate") continue;
      // Read before the template is built, so a bad value is reported here, in the template's file,
      // by the same checks the template's own reading makes.
      engine::content::FieldReader reader(component, unitTemplate.Path(),
                                          "/objects/" + std::to_string(i) + "/components/" + std::to_string(j), nullptr);
      int type = 0;
      engine::content::checks::ReadNonNegative(reader, "resourceTypeId", type);
      // The first match decides; later unit components in the same template are not looked at.
      return type;
    }
  }
  return -1;
}

}  // namespace mh
