// The start conditions as a table: each case builds one zone and one interactor standing in it,
// and says whether the interactor may interact (its countdown runs) or is refused (named in the
// zone's ZoneConditionsNotMetSignal, once, and taken out of the list).
#include <functional>
#include <string>

#include "economy/resources/role_components.h"
#include "frame/physics/physics_listeners.h"
#include "npc/navigation/navigation_components.h"
#include "platform/physics/rigidbody.h"
#include "zone_fixture.h"

namespace mh::zones_test {

// Checks which interactors a zone accepts by running a table of cases through real engine frames.
// A case's setup adds tags, inventories and references to a zone and to an interactor already
// standing in it. Evaluate then runs one frame and reads three results that must agree: the
// refusal signal, the zone's list and the activation signal. The parameterised test at the end
// compares that verdict with the one in the table, building a new engine and world for each case.
enum class Kind { Player, Carrier, Client };

// Declared ahead because the two types need each other: Evaluate takes a Case, and a Case's setup
// takes the fixture.
struct Case;

// The test body creates this as a local, not gtest, so the base constructor does all the
// preparation and its destructor the clean-up; a SetUp override here would not be called.
class ConditionsFixture : public ZoneWorld {
 public:
  // gtest leaves TestBody pure virtual, so without this empty override the class could not be
  // instantiated by hand.
  void TestBody() override {}
  InventoryComponent& Inv(Entity e, std::vector<int> storable, int capacity = -1) {
    return Inventory(e, std::move(storable), capacity);
  }
  // Reaches the inventory through the entity's ResourceInventory, so call Inv on the same entity
  // first.
  void Give(Entity e, int type, int amount) {
    world.Get<ResourceInventory>(e).InventoryComponent->AddResource(type, amount);
  }
  void Source(Entity zone, int type) { world.Add<ResourceSource>(zone).SpawnedResourceTypeId = type; }
  // A second carrier that only has to exist: it has no collider, view or place, so it can hold a
  // reservation or be a walking target without standing in the zone.
  Entity Other() {
    Entity e = world.NewEntity();
    world.Add<EmployeeZoneInteractorTag>(e);
    return e;
  }
  // The body sits on a scene object of its own, so its velocity can be read through
  // RigidbodyComponent while the interactor's own object is not carried out of the zone.
  void Moving(Entity e, engine::Vec3 velocity) {
    auto& body = Object("body", {}).AddComponent<engine::physics::Rigidbody>();
    body.useGravity = false;  // it keeps the velocity it is given over the frame's physics steps
    body.velocity = velocity;
    world.Add<RigidbodyComponent>(e).Body = &body;
  }

  // Runs one frame with the case and reports (allowed, times named).
  std::pair<bool, int> Evaluate(const Case& c);
};

using F = ConditionsFixture;
using E = Entity;

struct Case {
  // Also the source of the gtest case name, so two names must still differ once spaces and
  // punctuation are dropped.
  const char* name;
  Kind kind;
  // Shapes the zone and the interactor (both already exist; the interactor stands in the zone).
  std::function<void(ConditionsFixture&, Entity zone, Entity interactor)> setup;
  bool allowed;
};

// Allowed means named 0 times, listed once and activated once; refused means named, not listed and
// not activated. The two expectations catch a mix of these, such as an interactor that is named
// but still in the list.
std::pair<bool, int> ConditionsFixture::Evaluate(const Case& c) {
  EnterPlay();
  // Every countdown equals the 0.125 s frame, so a single frame is enough for an allowed
  // interactor of whichever kind to activate.
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(0.125f, 0.125f, 0.125f, 0.125f));
  Entity interactor = c.kind == Kind::Player    ? Interactor<PlayerInteractorTag>({0, 0, 0})
                      : c.kind == Kind::Carrier ? Interactor<EmployeeZoneInteractorTag>({0, 0, 0})
                                                : Interactor<ClientZoneInteractorTag>({0, 0, 0});
  // Must come before Frame(), the only frame in which the conditions are judged for this case.
  c.setup(*this, zone, interactor);
  Frame();
  const int named = Count(blocked, interactor);
  // Exactly one entry counts as listed, so a duplicate in the list fails the check as well.
  const bool listed = Count(Listed(zone), interactor) == 1;
  const bool activatedNow = Count(activated, interactor) == 1;
  EXPECT_EQ(listed, named == 0) << c.name << ": a refused interactor leaves the list, an allowed one stays";
  EXPECT_EQ(activatedNow, named == 0) << c.name << ": only an allowed interactor counts down";
  // Being named twice still reads as refused here; the caller's limit on the count catches it.
  return {named == 0, named};
}

// Neighbouring cases mostly differ in one detail, so a failure points at one rule. When adding a
// refusal, satisfy the other conditions, or a different rule may be the one that refuses.
const std::vector<Case> kCases = {
    {"a plain zone lets the player in", Kind::Player, [](F&, E, E) {}, true},
    // 1. Locked zones.
    {"a locked zone refuses the player", Kind::Player, [](F& f, E z, E) { f.world.Add<LockedTag>(z); }, false},
    {"a locked unpaid unlockable lets the player pay", Kind::Player,
     [](F& f, E z, E) {
       f.world.Add<LockedTag>(z);
       f.world.Add<UnlockProgress>(z);
     },
     true},
    {"a locked unpaid unlockable refuses a carrier", Kind::Carrier,
     [](F& f, E z, E) {
       f.world.Add<LockedTag>(z);
       // The same zone as in the case above; only the interactor's kind changes, which shows that
       // the exception for unpaid unlocks is the player's.
       f.world.Add<UnlockProgress>(z);
     },
     false},
    // 2. Switched off by the game.
    {"a zone switched off refuses the player", Kind::Player,
     [](F& f, E z, E) { f.world.Add<LockedInteractiveZoneTag>(z); }, false},
    // 3. Zones that want a still interactor.
    {"a stand-still zone refuses a walking player", Kind::Player,
     [](F& f, E z, E) { f.world.Add<WaitToInteractorStopTag>(z); }, false},
    {"a stand-still zone lets a player who stopped in", Kind::Player,
     [](F& f, E z, E i) {
       f.world.Add<WaitToInteractorStopTag>(z);
       f.world.Add<AgentStoppedTag>(i);
     },
     true},
    // 4. Sources.
    {"a source refuses the player (no direct collection, no inventory)", Kind::Player,
     [](F& w, E z, E) { w.Source(z, kIron); }, false},
    {"a direct-collection source lets in a carrier with room", Kind::Carrier,
     [](F& f, E z, E i) {
              f.Source(z, kIron);
       f.world.Add<DirectCollectionSourceTag>(z);
       // Room for 3 and nothing held yet.
       f.Inv(i, {kIron}, 3);
     },
     true},
    {"a direct-collection source refuses a full carrier", Kind::Carrier,
     [](F& f, E z, E i) {
              f.Source(z, kIron);
       f.world.Add<DirectCollectionSourceTag>(z);
       f.Inv(i, {kIron}, 1);
       // 1 held of a capacity of 1, so there is no room although the type fits.
       f.Give(i, kIron, 1);
     },
     false},
    {"a direct-collection source refuses a carrier that cannot store its type", Kind::Carrier,
     [](F& f, E z, E i) {
              f.Source(z, kIron);
       f.world.Add<DirectCollectionSourceTag>(z);
       // Stores gold only while the source gives iron, so the type refuses it and not the room.
       f.Inv(i, {kGold});
     },
     false},
    {"a source without direct collection refuses a carrier", Kind::Carrier,
     [](F& f, E z, E i) {
              f.Source(z, kIron);
       f.Inv(i, {kIron});
     },
     false},
    {"a source feeding a storage with room lets in an interactor that names it", Kind::Player,
     [](F& f, E z, E i) {
              f.Source(z, kIron);
       // The id links the two: the interactor has no inventory, and the room is looked for in the
       // one called "shelf", which holds 0 of 2.
       f.world.Add<ReferenceToResourceStorage>(i).StorageId = "shelf";
       E shelf = f.world.NewEntity();
       f.Inv(shelf, {kIron}, 2).SetInventoryId("shelf");
     },
     true},
    {"a source feeding a full storage is refused", Kind::Player,
     [](F& f, E z, E i) {
              f.Source(z, kIron);
       f.world.Add<ReferenceToResourceStorage>(i).StorageId = "shelf";
       E shelf = f.world.NewEntity();
       f.Inv(shelf, {kIron}, 1).SetInventoryId("shelf");
       // Fills the shelf to 1 of 1, the only difference from the case before.
       f.Give(shelf, kIron, 1);
     },
     false},
    // 5. Storages for clients, filled by carriers.
    {"a client storage lets in a carrier that holds a storable type", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForClientsTag>(z);
       // Gold comes first and the carrier brings iron, so a match on the second storable type has
       // to count too.
       f.Inv(z, {kGold, kIron}, 5);
       f.Inv(i, {kIron});
       f.Give(i, kIron, 1);
     },
     true},
    {"a client storage refuses a carrier with nothing to put", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForClientsTag>(z);
       f.Inv(z, {kIron}, 5);
       // The zone has room for 5, but the carrier's inventory is left empty.
       f.Inv(i, {kIron});
     },
     false},
    {"a full client storage refuses a carrier", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForClientsTag>(z);
       f.Inv(z, {kIron}, 1);
       f.Give(z, kIron, 1);
       f.Inv(i, {kIron});
       f.Give(i, kIron, 1);
     },
     false},
    {"a client storage refuses a client without an order", Kind::Client,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForClientsTag>(z);
       f.Inv(z, {kIron});
       // Stock of 3 and a client able to store iron leave the missing order as the reason to
       // refuse.
       f.Give(z, kIron, 3);
       f.Inv(i, {kIron});
     },
     false},
    {"a client storage does not judge the player", Kind::Player,
     [](F& w, E z, E) { w.world.Add<ResourceStorageForClientsTag>(z); }, true},
    {"a storage without an inventory refuses a carrier", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForClientsTag>(z);
       // Only the carrier gets an inventory here; the zone is left without one.
       f.Inv(i, {kIron});
       f.Give(i, kIron, 1);
     },
     false},
    // 6. Storages carriers take from.
    {"an employee storage lets a carrier take what it can store", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForEmployeesTag>(z);
       f.Inv(z, {kGold});
       f.Give(z, kGold, 1);
       // The zone's gold matches the carrier's second storable type, not its first.
       f.Inv(i, {kIron, kGold});
     },
     true},
    {"an employee storage refuses a carrier when it holds nothing the carrier stores", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForEmployeesTag>(z);
       f.Inv(z, {kGold});
       f.Give(z, kGold, 1);
       f.Inv(i, {kIron});
     },
     false},
    {"an infinite employee storage always has something", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForEmployeesTag>(z);
       f.world.Add<HasInfiniteResourcesTag>(z);
       // Left empty on purpose: the infinite tag alone has to make up for a stock of 0.
       f.Inv(z, {kIron});
       f.Inv(i, {kIron});
     },
     true},
    {"an employee storage with room lets a client pay", Kind::Client,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForEmployeesTag>(z);
       f.Inv(z, {kIron}, 2);
       f.Inv(i, {kIron});
     },
     true},
    // 7. Garbage.
    {"a garbage collector refuses a client", Kind::Client,
     [](F& w, E z, E) { w.world.Add<GarbageCollectorTag>(z); }, false},
    {"a garbage collector lets a carrier dump what it holds", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<GarbageCollectorTag>(z);
       f.Inv(z, {kIron});
       f.Inv(i, {kIron});
       f.Give(i, kIron, 2);
     },
     true},
    // 8. Unlocks are paid standing still. The player stands still when it is not steered: its
    // body's velocity tells only the last physics step's move.
    {"an unlockable refuses a moving player", Kind::Player,
     [](F& f, E z, E i) {
       f.world.Add<UnlockableZoneTag>(z);
       // Even 0.01 counts as moving here, and no AgentStoppedTag is added either.
       f.Moving(i, {0.01f, 0, 0});
     },
     false},
    {"an unlockable refuses a steered player whose body reads still", Kind::Player,
     [](F& f, E z, E i) {
       f.world.Add<UnlockableZoneTag>(z);
       // Velocity 0 is not enough for a player: without AgentStoppedTag it is still refused. The
       // carrier two cases below passes with the same still body and no tag.
       f.Moving(i, {0, 0, 0});
     },
     false},
    {"an unlockable lets a player who stopped in pay", Kind::Player,
     [](F& f, E z, E i) {
       f.world.Add<UnlockableZoneTag>(z);
       f.Moving(i, {0, 0, 0});
       f.world.Add<AgentStoppedTag>(i);
     },
     true},
    {"an unlockable lets a still interactor without an agent in", Kind::Carrier,
     [](F& f, E z, E i) {
       f.world.Add<UnlockableZoneTag>(z);
       f.Moving(i, {0, 0, 0});
     },
     true},
    {"a moving player may use other zones", Kind::Player,
     [](F& w, E, E i) { w.Moving(i, {3, 0, 0}); }, true},
    // 10. Reservations.
    {"an employee storage reserved by another carrier refuses a carrier", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForEmployeesTag>(z);
       f.Inv(z, {kIron});
       f.Give(z, kIron, 1);
       f.Inv(i, {kIron});
       f.world.Add<OccupiedForTaking>(z).InteractorEntity = f.Other();
     },
     false},
    {"a reservation by a carrier that no longer exists holds nothing", Kind::Carrier,
     [](F& f, E z, E i) {
              f.world.Add<ResourceStorageForEmployeesTag>(z);
       f.Inv(z, {kIron});
       f.Give(z, kIron, 1);
       f.Inv(i, {kIron});
       E gone = f.Other();
       f.world.Add<OccupiedForTaking>(z).InteractorEntity = gone;
       // Deleted only after the reservation has stored it, so the zone is left with a handle to a
       // dead entity.
       f.world.DelEntity(gone);
     },
     true},
    {"a reserved storage does not refuse the player", Kind::Player,
     [](F& f, E z, E) {
       f.world.Add<ResourceStorageForEmployeesTag>(z);
       // The zone also has no inventory, which would refuse a carrier; the player is held to
       // neither.
       f.world.Add<OccupiedForTaking>(z).InteractorEntity = f.Other();
     },
     true},
    // 11. Passing through on the way elsewhere.
    {"a carrier walking to another target is refused", Kind::Carrier,
     [](F& f, E, E i) { f.world.Add<MovementTarget>(i).TargetEntity = f.Other(); }, false},
    {"a carrier whose target is this zone is let in", Kind::Carrier,
     [](F& f, E z, E i) { f.world.Add<MovementTarget>(i).TargetEntity = z; }, true},
    // 12. Waiting lines.
    {"a client in a waiting line is refused", Kind::Client,
     [](F& f, E, E i) { f.world.Add<IsInWaitingLine>(i); }, false},
    // The first refusing rule decides, and names the interactor once.
    {"a locked, switched-off source names the carrier once", Kind::Carrier,
     [](F& f, E z, E) {
       // Three reasons to refuse at once: locked, switched off, and a source without direct
       // collection. If each rule reported by itself, the count would be 3 and the limit of 1 in
       // the test would fail.
       f.world.Add<LockedTag>(z);
       f.world.Add<LockedInteractiveZoneTag>(z);
       f.Source(z, kIron);
     },
     false},
};

// gtest finds this overload by the argument's type and prints the case's name when it reports the
// parameter.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StartConditions : public ::testing::TestWithParam<Case> {};

TEST_P(StartConditions, DecideWhoMayInteract) {
  const Case& c = GetParam();
  // A new fixture for each case; its constructor has already run the economy's first frame.
  ConditionsFixture fixture;
  auto [allowed, named] = fixture.Evaluate(c);
  EXPECT_EQ(allowed, c.allowed) << c.name;
  EXPECT_LE(named, 1) << c.name << ": one entry per refused interactor";
}

// gtest accepts only letters, digits and underscores in these names, so the sentence becomes
// joined capitalised words: "a locked, switched-off source" gives "ALockedSwitchedOffSource".
INSTANTIATE_TEST_SUITE_P(Zones, StartConditions, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  std::string out;
  bool upper = true;
  for (char ch : name) {
    // The cast matters because isalnum and toupper are undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      // A run of separators such as ", " just sets the flag again, so it yields one capital and no
      // gap.
      upper = true;
    }
  }
  return out;
});

}  // namespace mh::zones_test
