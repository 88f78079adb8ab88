/*
 * Carries authored scene settings over to the entity world. Each component reads its fields from
 * content, then EntityInit copies them into plain data on its entity, which is what later code
 * works with. The copy is made once, so changing a scene field afterwards does not reach the
 * entity. Most of them copy values straight across; the resource source also resolves its type
 * through the configuration and adds tags.
 */
#include "economy/resources/role_components.h"

#include "economy/resources/interactor_tags.h"
#include "economy/resources/resource_unit.h"
#include "platform/content/field_reader.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"

namespace mh {

void ReferenceToMoneyStorageComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.String("moneyStorageId", moneyStorageId);
}

void ReferenceToMoneyStorageComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // GetOrAdd reuses data the entity already has, so a second initialisation overwrites the id and
  // adds nothing twice.
  world.GetOrAdd<ReferenceToMoneyStorage>(entity).MoneyStorageId = moneyStorageId;
}

void ReferenceToResourceStorageComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.String("storageId", storageId);
}

void ReferenceToResourceStorageComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<ReferenceToResourceStorage>(entity).StorageId = storageId;
}

void ResourceTakingParametersComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Bool("ifClientTakeAllInOneInteraction", ifClientTakeAllInOneInteraction);
  reader.Bool("takeResourcesWithoutAnimation", takeResourcesWithoutAnimation);
}

void ResourceTakingParametersComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  ResourceTakingParameters& parameters = world.GetOrAdd<ResourceTakingParameters>(entity);
  parameters.IfClientTakeAllInOneInteraction = ifClientTakeAllInOneInteraction;
  parameters.TakeResourcesWithoutAnimation = takeResourcesWithoutAnimation;
}

void ResourceSourceComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("spawnedResourceTypeId", spawnedResourceTypeId);
  reader.Reference("spawnPosition", spawnPosition);
  reader.Reference("resourcesConfig", resourcesConfig);
  // Reported while content is read; EntityInit still tests the reference itself before using it.
  if (!resourcesConfig) reader.Fail("resourcesConfig", "must name the resources configuration");
  reader.Bool("autoSpawnEnabled", autoSpawnEnabled);
  reader.Bool("directCollectionIsEnabled", directCollectionIsEnabled);
}

void ResourceSourceComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  const ResourceParameters* parameters =
      resourcesConfig ? resourcesConfig->GetResourceParameters(spawnedResourceTypeId) : nullptr;
  if (!parameters) {
    engine::log::Error(DebugName() + ": resource type " + std::to_string(spawnedResourceTypeId) +
                       " is not in the resources configuration; this source makes nothing");
    // Leaving before anything is added means the entity gets neither a ResourceSource nor the tags
    // below, so a source of unknown type is not half set up.
    return;
  }
  ResourceSource& source = world.GetOrAdd<ResourceSource>(entity);
  source.SpawnedResourceTemplate = parameters->spawnedResourceTemplate;
  // The type the units really carry is the one their template says.
  source.SpawnedResourceTypeId = spawnedResourceTypeId;
  // A template type of 0 or more wins over the authored id: authored 3 with a template of type 5
  // gives 5. Without a template, or with a result of -1, the authored 3 stays.
  if (engine::content::Template* templ = parameters->spawnedResourceTemplate.Get())
    if (const int templateType = TemplateResourceType(*templ); templateType >= 0)
      source.SpawnedResourceTypeId = templateType;
  source.SpawnPosition = spawnPosition;
  source.AutoSpawnEnabled = autoSpawnEnabled;
  // The two options are independent, and their tags are only added here: initialising again with
  // an option off does not remove a tag set earlier.
  if (autoSpawnEnabled) world.GetOrAdd<SelfInteractorTag>(entity);
  if (directCollectionIsEnabled) world.GetOrAdd<DirectCollectionSourceTag>(entity);
}

}  // namespace mh
