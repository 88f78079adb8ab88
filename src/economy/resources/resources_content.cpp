/*
 * Binds the type names used in content to the C++ classes of the resource economy, so that
 * authored data can create them. It holds no state and does its work in one pass over the registry
 * it is given. Each call stands alone: none uses the result of another.
 */
#include "economy/resources/resources_content.h"

#include "economy/resources/counter_views.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "economy/resources/role_components.h"
#include "platform/content/registry.h"

namespace mh {

// The strings are what content refers to, independent of the class names. A C++ class can be
// renamed while its string stays, but changing a string breaks content that still uses the old
// one.
void RegisterEconomyResourcesContent(engine::content::ContentRegistry& registry) {
  // Registered as an asset, not as a component: unit templates and resource sources refer to it by
  // reference, and their reading fails without it.
  registry.RegisterAsset<ResourcesConfig>("ResourcesConfig");
  registry.RegisterComponent<InventoryComponent>("InventoryComponent");
  registry.RegisterComponent<StackResourceStorage>("StackResourceStorage");
  // TemplateResourceType searches template JSON for this same literal, so the two strings must
  // change together; otherwise it finds no unit component and returns -1.
  registry.RegisterComponent<ResourceUnitTemplate>("ResourceUnitTemplate");

  registry.RegisterComponent<PlayerInteractorComponent>("PlayerInteractorComponent");
  registry.RegisterComponent<EmployeeZoneInteractorComponent>("EmployeeZoneInteractorComponent");
  registry.RegisterComponent<ClientZoneInteractorComponent>("ClientZoneInteractorComponent");
  registry.RegisterComponent<ZoneInteractorComponent>("ZoneInteractorComponent");
  registry.RegisterComponent<ResourceStorageForPlayerComponent>("ResourceStorageForPlayerComponent");
  registry.RegisterComponent<ResourceStorageForEmployeesComponent>("ResourceStorageForEmployeesComponent");
  registry.RegisterComponent<ResourceStorageForClientsComponent>("ResourceStorageForClientsComponent");
  registry.RegisterComponent<PlayerCanPutTagComponent>("PlayerCanPutTagComponent");
  registry.RegisterComponent<EmployeeCanPutTagComponent>("EmployeeCanPutTagComponent");
  registry.RegisterComponent<GarbageCollectorComponent>("GarbageCollectorComponent");
  registry.RegisterComponent<InfiniteResourcesComponent>("InfiniteResourcesComponent");
  registry.RegisterComponent<ReferenceToMoneyStorageComponent>("ReferenceToMoneyStorageComponent");
  registry.RegisterComponent<ReferenceToResourceStorageComponent>("ReferenceToResourceStorageComponent");
  registry.RegisterComponent<ResourceTakingParametersComponent>("ResourceTakingParametersComponent");
  registry.RegisterComponent<ResourceSourceComponent>("ResourceSourceComponent");

  registry.RegisterComponent<InventoryResourceCounterComponent>("InventoryResourceCounterComponent");
  registry.RegisterComponent<OrderResourceCounterComponent>("OrderResourceCounterComponent");
}

}  // namespace mh
