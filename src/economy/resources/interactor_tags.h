#pragma once
// Who an entity is to the economy: the player, a worker (carrier), a client, and whether it can
// enter interactive zones at all. Each is put on the entity by the scene component of the same
// name plus "Component".

namespace mh {

struct PlayerInteractorTag {};
struct EmployeeZoneInteractorTag {};
struct ClientZoneInteractorTag {};
struct ZoneInteractorTag {};

// The entity (a source that spawns on its own) interacts with itself.
struct SelfInteractorTag {};

}  // namespace mh
