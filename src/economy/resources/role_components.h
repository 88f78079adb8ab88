#pragma once
// Who may put into or take from a storage, and the scene components that mark entities with those
// roles (and with the interactor tags) when they are spawned. Each "...Component" adds the tag of
// its name; adding a tag the entity already has is harmless.
#include <string>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/resources_config.h"
#include "frame/views/view_element.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

struct ResourceStorageForPlayerTag {};
struct ResourceStorageForEmployeesTag {};
struct ResourceStorageForClientsTag {};
struct PlayerCanPutTag {};
struct EmployeesCanPutTag {};
struct GarbageCollectorTag {};
struct HasInfiniteResourcesTag {};
struct DirectCollectionSourceTag {};

struct ReferenceToMoneyStorage {
  std::string MoneyStorageId;  // inventory id of a money storage
};
struct ReferenceToResourceStorage {
  std::string StorageId;  // inventory id of the storage a source feeds
};
struct ResourceTakingParameters {
  bool IfClientTakeAllInOneInteraction = false;
  bool TakeResourcesWithoutAnimation = false;
  bool PutResourcesWithoutAnimation = false;
};

// A holder that makes units of one type (a shelf that refills, a source of goods).
struct ResourceSource {
  engine::Ref<engine::content::Template> SpawnedResourceTemplate;
  engine::Ref<engine::SceneObject> SpawnPosition;  // where units appear
  int SpawnedResourceTypeId = 0;
  bool AutoSpawnEnabled = false;
};

// The shape of every component that only marks its entity.
template <class Tag>
class TagViewComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) override { world.GetOrAdd<Tag>(entity); }
};

class PlayerInteractorComponent final : public TagViewComponent<PlayerInteractorTag> {};
class EmployeeZoneInteractorComponent final : public TagViewComponent<EmployeeZoneInteractorTag> {};
class ClientZoneInteractorComponent final : public TagViewComponent<ClientZoneInteractorTag> {};
class ZoneInteractorComponent final : public TagViewComponent<ZoneInteractorTag> {};
class ResourceStorageForPlayerComponent final : public TagViewComponent<ResourceStorageForPlayerTag> {};
class ResourceStorageForEmployeesComponent final : public TagViewComponent<ResourceStorageForEmployeesTag> {};
class ResourceStorageForClientsComponent final : public TagViewComponent<ResourceStorageForClientsTag> {};
class PlayerCanPutTagComponent final : public TagViewComponent<PlayerCanPutTag> {};
class EmployeeCanPutTagComponent final : public TagViewComponent<EmployeesCanPutTag> {};
class GarbageCollectorComponent final : public TagViewComponent<GarbageCollectorTag> {};
class InfiniteResourcesComponent final : public TagViewComponent<HasInfiniteResourcesTag> {};

class ReferenceToMoneyStorageComponent final : public ViewComponent {
 public:
  std::string moneyStorageId;
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

class ReferenceToResourceStorageComponent final : public ViewComponent {
 public:
  std::string storageId;
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

// Sets the two taking options; PutResourcesWithoutAnimation stays false.
class ResourceTakingParametersComponent final : public ViewComponent {
 public:
  bool ifClientTakeAllInOneInteraction = false;
  bool takeResourcesWithoutAnimation = false;
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

// Adds ResourceSource for its type (and SelfInteractorTag when it spawns by itself,
// DirectCollectionSourceTag when carriers may collect straight from it). A type the configuration
// lacks gives no source and one logged error.
class ResourceSourceComponent final : public ViewComponent {
 public:
  int spawnedResourceTypeId = 0;
  engine::Ref<engine::SceneObject> spawnPosition;
  engine::Ref<ResourcesConfig> resourcesConfig;
  bool autoSpawnEnabled = false;
  bool directCollectionIsEnabled = false;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

}  // namespace mh
