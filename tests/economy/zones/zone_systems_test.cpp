// Presence with hysteresis, one countdown per interactor, leaving, locking and self-interaction.
#include "economy/resources/role_components.h"
#include "economy/save_load/idle_game_save_loader.h"
#include "economy/save_load/save_paths.h"
#include "economy/upgrades/upgrades_data.h"
#include "npc/navigation/navigation_components.h"
#include "frame/physics/physics_listeners.h"
#include "platform/physics/rigidbody.h"
#include "services/prefs/preference_arrays.h"
#include "zone_fixture.h"

namespace mh::zones_test {

using Zones = ZoneWorld;

// The radius of 2 is for getting in, 2.2 (10 % more) for staying. 2.0 enters on the boundary
// itself, 2.1 and 2.2 hold because the player is already listed, and 2.21 drops it. The second
// visit to 2.1 shows that the band depends on history: it keeps a listed player but does not admit
// one that has left.
TEST_F(Zones, ASphereZoneIsEnteredAtItsRadiusKeptWithinTenPercentMoreAndLeftBeyond) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(10));
  Entity player = Interactor<PlayerInteractorTag>({2.0f, 0, 0});
  struct Step {
    float distance;
    bool listed;
  };
  for (Step step : {Step{2.3f, false}, Step{2.0f, true}, Step{2.1f, true}, Step{2.2f, true}, Step{2.21f, false},
                    Step{2.1f, false}, Step{1.5f, true}}) {
    MoveTo(player, {step.distance, 0, 0});
    Frame();
    EXPECT_EQ(Count(Listed(zone), player), step.listed ? 1 : 0) << "at distance " << step.distance;
  }
}

// Entering and leaving use different tests. At 1.6 the position is past the half width of 1.5, so
// the player stays out. Once in, it is judged by its sphere: at 1.8 the near edge is at 1.4 and
// still touches, at 2.0 it is at 1.6 and has let go.
TEST_F(Zones, ABoxZoneHoldsThePositionToEnterAndLetsGoWhenTheBoundsNoLongerTouch) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 0.f, Lengths(10));  // 3 x 1 x 3
  Entity player = Interactor<PlayerInteractorTag>({1.6f, 0, 0});
  Frame();
  EXPECT_TRUE(Listed(zone).empty()) << "the collider touches but the position is outside";
  MoveTo(player, {1.4f, 0, 0});
  Frame();
  EXPECT_EQ(Count(Listed(zone), player), 1);
  MoveTo(player, {1.8f, 0, 0});  // the interactor's sphere (0.4) still touches the box
  Frame();
  EXPECT_EQ(Count(Listed(zone), player), 1);
  MoveTo(player, {2.0f, 0, 0});
  Frame();
  EXPECT_TRUE(Listed(zone).empty());
  // The tag goes with the last interactor, as there is no countdown left to run.
  EXPECT_FALSE(world.Has<ZoneTimersAreRunningTag>(zone));
}

// A frame takes 0.125 s off. From 0.25 s, frame 1 leaves 0.125, frame 2 reaches 0 and activates,
// and frame 3 starts over from the full length.
TEST_F(Zones, ThePlayerActivatesEveryOtherFrameWhenTheCountdownIsTwoFrames) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(0.25f));
  Entity player = Interactor<PlayerInteractorTag>({0, 0, 0});
  Frame();  // the entry frame is the first
  EXPECT_FLOAT_EQ(world.Get<InteractionTimers>(zone).RemainingTimeUntilActivationPerInteractor.at(player), 0.125f);
  EXPECT_TRUE(world.Has<ZoneTimersAreRunningTag>(zone));
  std::vector<int> activationFrames;
  if (!activated.empty()) activationFrames.push_back(1);
  for (int frame = 2; frame <= 7; ++frame) {
    Frame();
    if (!activated.empty()) activationFrames.push_back(frame);
  }
  EXPECT_EQ(activationFrames, (std::vector<int>{2, 4, 6}));
}

// The two timed interactors activate in frames 2 and 4. The newcomer has no countdown to wait for,
// so it is alone in frame 3 and comes last in frame 4. Exact lists can be compared because
// `activated` holds the activations of one frame.
TEST_F(Zones, EachInteractorHasItsOwnCountdownOfItsKindAndActivationsComeInListOrder) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 3.f, Lengths(0.25f, 0.25f));
  Entity carrier = Interactor<EmployeeZoneInteractorTag>({0, 0, 1});
  Entity player = Interactor<PlayerInteractorTag>({0, 0, -1});
  Frame();
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{carrier, player})) << "the order of arrival (the filter's order)";
  Entity other = Interactor<ZoneInteractorTag>({1, 0, 0});  // of no kind: activates every frame
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{other})) << "from its entry frame on";
  EXPECT_EQ(Listed(zone), (std::vector<Entity>{carrier, player, other}));
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{carrier, player, other}));
}

// The countdown is as long as one frame, so a listed player would activate in each frame that
// counts; a frame without an activation means the state held it back.
TEST_F(Zones, NothingEntersOrCountsOutsideThePlayStateAndCountdownsStandDuringTheNextLevel) {
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(0.125f));
  Entity player = Interactor<PlayerInteractorTag>({0, 0, 0});
  Frame();
  EXPECT_TRUE(Listed(zone).empty()) << "no play state yet";
  EnterPlay();
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{player}));
  StateFactory::CreateState<NextLevelState>(world);
  Frame();
  Frame();
  EXPECT_TRUE(activated.empty()) << "the next level is being entered";
}

// One interactor is taken out per frame, so the zone is up to date only after the second. The list
// and the countdown map must shrink together, or a countdown would remain for somebody who is no
// longer listed.
TEST_F(Zones, TwoInteractorsLeavingTogetherLeaveInTwoFrames) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(10, 10));
  Entity a = Interactor<PlayerInteractorTag>({0, 0, 0});
  Entity b = Interactor<EmployeeZoneInteractorTag>({0, 0, 0});
  Frame();
  ASSERT_EQ(Listed(zone).size(), 2u);
  MoveTo(a, {5, 0, 0});
  MoveTo(b, {-5, 0, 0});
  Frame();
  EXPECT_EQ(Listed(zone).size(), 1u);
  EXPECT_EQ(world.Get<InteractionTimers>(zone).RemainingTimeUntilActivationPerInteractor.size(), 1u);
  Frame();
  EXPECT_TRUE(Listed(zone).empty());
  EXPECT_TRUE(world.Get<InteractionTimers>(zone).RemainingTimeUntilActivationPerInteractor.empty());
  EXPECT_FALSE(world.Has<ZoneTimersAreRunningTag>(zone));
}

// The lock trails the object's active state. The frame after reactivation takes the tag off, and
// the activation is expected one frame later; the one-frame countdown adds no further wait.
TEST_F(Zones, AZoneWhoseObjectIsDeactivatedIsLockedAndRefusesThePlayerUntilItIsActiveAgain) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(0.125f));
  Entity player = Interactor<PlayerInteractorTag>({0, 0, 0});
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{player}));
  zoneObjects.at(zone)->SetActive(false);
  Frame();  // locked at the end of this frame's zone systems
  EXPECT_TRUE(world.Has<LockedTag>(zone));
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(blocked, (std::vector<Entity>{player})) << "re-entered and refused every frame";
  }
  zoneObjects.at(zone)->SetActive(true);
  Frame();
  EXPECT_FALSE(world.Has<LockedTag>(zone));
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{player}));
}

// The first frame puts the lock on, so it is the second that shows the exception: the player
// activates although the tag is present.
TEST_F(Zones, AnUnpaidUnlockableStaysUsableByThePlayerWhileItsObjectIsInactive) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(0.125f));
  world.Add<UnlockableZoneTag>(zone);
  world.Add<UnlockProgress>(zone);
  Entity player = Interactor<PlayerInteractorTag>({0, 0, 0});
  world.Add<AgentStoppedTag>(player);  // not steered: it may pay
  zoneObjects.at(zone)->SetActive(false);
  Frame();
  Frame();
  EXPECT_TRUE(world.Has<LockedTag>(zone));
  EXPECT_EQ(activated, (std::vector<Entity>{player}));
}

// The fourth length is the source's own countdown, here two frames. The phases build on each other
// (room left, full, emptied but deactivated, locked), so a frame added in the middle shifts what
// the later checks see.
TEST_F(Zones, ASelfSpawningSourceCountsDownOnItsOwnUnlessLocked) {
  EnterPlay();
  Entity source = Zone({0, 0, 0}, 1.f, Lengths(1, 1, 1, 0.25f));
  world.Add<SelfInteractorTag>(source);
  world.Add<ResourceSource>(source).SpawnedResourceTypeId = kIron;
  // There is room for 2, so adding 2 further down fills the source and taking 2 away frees it
  // again.
  Inventory(source, {kIron}, 2);
  std::vector<int> activationFrames;
  for (int frame = 1; frame <= 4; ++frame) {
    Frame();
    if (activated == std::vector<Entity>{source}) activationFrames.push_back(frame);
  }
  EXPECT_EQ(activationFrames, (std::vector<int>{2, 4})) << "the countdown starts full in the frame it lists itself";
  world.Get<ResourceInventory>(source).InventoryComponent->AddResource(kIron, 2);
  Frame();
  EXPECT_EQ(blocked, (std::vector<Entity>{source})) << "a full source refuses itself";
  EXPECT_TRUE(Listed(source).empty());
  world.Get<ResourceInventory>(source).InventoryComponent->AddResource(kIron, -2);
  zoneObjects.at(source)->SetActive(false);
  Frame();
  EXPECT_TRUE(world.Has<LockedTag>(source)) << "locked at the end of the zone systems";
  EXPECT_EQ(Count(Listed(source), source), 1) << "it listed itself before the lock came";
  Frame();
  EXPECT_EQ(blocked, (std::vector<Entity>{source})) << "locked, it refuses itself";
  EXPECT_TRUE(Listed(source).empty());
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_TRUE(Listed(source).empty()) << "a locked source does not list itself";
    EXPECT_TRUE(activated.empty());
    EXPECT_TRUE(blocked.empty());
  }
}

// A deleted entity does not walk out of the radius, so leaving by distance cannot clean up after
// it. The list entry, the running tag and the reservation must go because the entity is gone; a
// reservation that stayed would shut out the next carrier.
TEST_F(Zones, ACarrierThatIsDestroyedInAZoneNoLongerKeepsItBusyOrReserved) {
  EnterPlay();
  Entity source = Zone({0, 0, 0}, 2.f, Lengths(10, 10));
  world.Get<InteractiveZone>(source).CanBeOccupied = true;
  world.Add<ResourceSource>(source).SpawnedResourceTypeId = kIron;
  world.Add<DirectCollectionSourceTag>(source);
  Entity carrier = Interactor<EmployeeZoneInteractorTag>({0, 0, 0});
  Inventory(carrier, {kIron});
  Frame();
  ASSERT_TRUE(world.Has<OccupiedForTaking>(source));
  EXPECT_EQ(world.Get<OccupiedForTaking>(source).InteractorEntity, carrier);
  world.DelEntity(carrier);
  Frame();
  EXPECT_TRUE(Listed(source).empty());
  EXPECT_FALSE(world.Has<ZoneTimersAreRunningTag>(source));
  EXPECT_FALSE(world.Has<OccupiedForTaking>(source));
  Entity next = Interactor<EmployeeZoneInteractorTag>({0, 0, 0});
  Inventory(next, {kIron});
  Frame();
  EXPECT_EQ(Count(Listed(source), next), 1) << "the next carrier gets in";
}

TEST_F(Zones, ASourceReservedByOneCarrierIsSkippedByOthersButNotByThePlayer) {
  EnterPlay();
  Entity source = Zone({0, 0, 0}, 2.f, Lengths(10, 10));
  world.Get<InteractiveZone>(source).CanBeOccupied = true;
  world.Add<ResourceSource>(source).SpawnedResourceTypeId = kIron;
  world.Add<DirectCollectionSourceTag>(source);
  Entity first = Interactor<EmployeeZoneInteractorTag>({0, 0, 0});
  Inventory(first, {kIron});
  // The first carrier gets a frame to itself, so the reservation is its own before the others
  // arrive.
  Frame();
  Entity second = Interactor<EmployeeZoneInteractorTag>({0, 0, 0});
  Inventory(second, {kIron});
  Entity player = Interactor<PlayerInteractorTag>({0, 0, 0});
  Frame();
  EXPECT_EQ(Count(Listed(source), second), 0) << "not even listed";
  EXPECT_EQ(Count(Listed(source), player), 0) << "listed, then refused by the source check";
  EXPECT_EQ(blocked, (std::vector<Entity>{player}));
  EXPECT_EQ(world.Get<OccupiedForTaking>(source).InteractorEntity, first);
  // 9 is well past the 2.2 at which this zone lets go. The second carrier still stands inside, yet
  // the reservation does not pass to it within the same frame.
  MoveTo(first, {9, 0, 0});
  Frame();
  EXPECT_FALSE(world.Has<OccupiedForTaking>(source)) << "freed when its holder leaves";
}

// The walk stays within the radius of 3 from end to end, so the carrier is a candidate in each of
// the 11 steps. With a countdown of one frame, a single missed refusal would activate at once.
TEST_F(Zones, ACarrierWalkingThroughAZoneThatIsNotItsTargetIsListedAndRefusedEveryFrameNeverActivated) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 3.f, Lengths(0.125f, 0.125f));
  Entity carrier = Interactor<EmployeeZoneInteractorTag>({-2.5f, 0, 0});
  ASSERT_TRUE(world.Has<InteractiveZone>(zone));
  world.Add<MovementTarget>(carrier).TargetEntity = world.NewEntity();
  for (float x = -2.5f; x <= 2.5f; x += 0.5f) {
    MoveTo(carrier, {x, 0, 0});
    Frame();
    EXPECT_TRUE(activated.empty()) << "at x " << x;
    EXPECT_EQ(blocked, (std::vector<Entity>{carrier})) << "at x " << x;
  }
}

TEST_F(Zones, AnUnlockableBlocksThePlayerMovingThroughAndCountsDownOnceItStops) {
  EnterPlay();
  Entity zone = Zone({0, 0, 0}, 2.f, Lengths(0.25f));
  world.Add<UnlockableZoneTag>(zone);
  Entity player = Interactor<PlayerInteractorTag>({0, 0, 0});
  auto& body = Object("body", {}).AddComponent<engine::physics::Rigidbody>();
  body.useGravity = false;  // it keeps the velocity it is given over the frame's physics steps
  world.Add<RigidbodyComponent>(player).Body = &body;
  body.velocity = {4, 0, 0};
  for (int i = 0; i < 4; ++i) {
    Frame();
    EXPECT_TRUE(activated.empty());
  }
  body.velocity = {0, 0, 0};
  Frame();
  EXPECT_TRUE(activated.empty()) << "still steered: its body reads still between physics steps";
  world.Add<AgentStoppedTag>(player);  // the joystick let go
  Frame();
  EXPECT_TRUE(activated.empty()) << "the countdown starts afresh when the player stops";
  Frame();
  EXPECT_EQ(activated, (std::vector<Entity>{player}));
}

// A game whose stored progress holds the clients' speed upgrade at level 2 (2 x 25 %).
class UpgradedClientZones : public ZoneWorld {
 public:
  // The levels are handed to the base constructor because they must be in the store before the
  // economy's first frame reads them. The array has to reach the upgrade's id, hence the + 1; the
  // other entries stay at level 0.
  UpgradedClientZones()
      : ZoneWorld([](engine::prefs::Store& store) {
          std::vector<int> levels(UpgradesData::ClientInteractionSpeedUpgradeId + 1, 0);
          levels[UpgradesData::ClientInteractionSpeedUpgradeId] = 2;
          PreferenceArrays::SetIntArray(store, SavePaths::CurrentUpgradeLevelsKey(), levels);
        }) {}
};

// The third length is the clients'. 50 % off 0.5 s leaves 0.25 s, so frames 2 and 4 activate.
// Without the upgrade it would take four frames, and dividing by 1.5 instead (0.33 s) would take
// three; the list tells these cases apart.
TEST_F(UpgradedClientZones, AClientsCountdownShrinksByItsSpeedUpgradeInPercent) {
  ASSERT_FLOAT_EQ(UpgradesData::GetUpgradeValue(UpgradesData::ClientInteractionSpeedUpgradeId), 50)
      << "the economy loaded the stored level in its first frame";
  EnterPlay();
  Zone({0, 0, 0}, 2.f, Lengths(1, 1, 0.5f));
  Entity client = Interactor<ClientZoneInteractorTag>({0, 0, 0});
  std::vector<int> activationFrames;
  for (int frame = 1; frame <= 4; ++frame) {
    Frame();
    if (activated == std::vector<Entity>{client}) activationFrames.push_back(frame);
  }
  EXPECT_EQ(activationFrames, (std::vector<int>{2, 4})) << "0.5 s halved";
}

}  // namespace mh::zones_test
