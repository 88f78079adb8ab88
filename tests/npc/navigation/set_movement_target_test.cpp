// Movement requests: waiting lines left, the old target's client count lowered, the new target
// set when it is alive; nothing outside game play.
#include <gtest/gtest.h>

#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "npc/navigation/set_movement_target.h"
#include "npc/navigation/waiting_line_component.h"
#include "platform/ecs/collection.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// Runs SetMovementTarget alone, so whatever changes between a request and a check was done by that
// system. Nothing here clears signals at the end of a frame, and they stay on the walker from one
// Run to the next.
class SetMovementTargetTest : public ::testing::Test {
 protected:
  // The game play state is made here for all tests; the one about other states has to delete it
  // first.
  SetMovementTargetTest() : engine({assets.Root()}), systems(world, "test") {
    systems.Add<SetMovementTarget>();
    systems.Init();
    StateFactory::CreateState<GamePlayState>(world);
  }
  Entity Walker() {
    Entity e = world.NewEntity();
    world.Add<Navigation>(e);
    engine::SceneObject& o = engine.CreateObject("walker");
    SceneView& view = world.Add<SceneView>(e);
    view.SceneObject = &o;
    view.SceneTransform = &o.GetTransform();
    return e;
  }
  // With 0 clients the TargetedClients component is left out, not added with a zero. This matches
  // what the system leaves behind when the last client goes.
  Entity Target(int clients = 0) {
    Entity e = world.NewEntity();
    world.Add<SceneView>(e);
    if (clients > 0) world.Add<TargetedClients>(e).TargetedByClientsCount = clients;
    return e;
  }
  // Reuses the signal a walker already has, so a second request overwrites the first instead of
  // adding another.
  void Request(Entity walker, Entity target) { world.GetOrAdd<SetMovementTargetSignal>(walker).TargetEntity = target; }

  // Declaration order matters: the engine is built from the assets' root and the systems from the
  // world, so each must come after what it uses. Destruction then runs the other way round.
  testsupport::TempAssets assets;
  engine::Engine engine;
  engine::ecs::World world;
  engine::ecs::SystemCollection systems;
};

TEST_F(SetMovementTargetTest, ALiveTargetBecomesTheMovementTarget) {
  Entity walker = Walker(), target = Target();
  Request(walker, target);
  systems.Run();
  ASSERT_TRUE(world.Has<MovementTarget>(walker));
  EXPECT_EQ(world.Get<MovementTarget>(walker).TargetEntity, target);
  EXPECT_TRUE(world.Has<SetMovementTargetSignal>(walker)) << "the signal is left for the end of the frame";
}

TEST_F(SetMovementTargetTest, TheOldTargetLosesAClientAndItsCounterGoesAtOne) {
  struct Case {
    int clientsBefore;
    bool counterLeft;
    int clientsAfter;
  };
  // The cases share one world, and walkers of earlier cases still carry their signals, so later
  // runs process them again. Fresh entities in each case keep that away from the counts checked
  // here.
  for (Case c : {Case{3, true, 2}, Case{2, true, 1}, Case{1, false, 0}}) {
    SCOPED_TRACE(c.clientsBefore);
    Entity walker = Walker(), old = Target(c.clientsBefore), next = Target();
    world.Add<MovementTarget>(walker).TargetEntity = old;
    Request(walker, next);
    systems.Run();
    // 3 becomes 2 and 2 becomes 1, but 1 removes the component instead of storing 0. The count may
    // therefore be read only when a counter is expected to be left.
    EXPECT_EQ(world.Has<TargetedClients>(old), c.counterLeft);
    if (c.counterLeft) {
      EXPECT_EQ(world.Get<TargetedClients>(old).TargetedByClientsCount, c.clientsAfter);
    }
    EXPECT_EQ(world.Get<MovementTarget>(walker).TargetEntity, next);
  }
}

// The system doesn't compare old and new: it takes one client off the old target, here 2 to 1, and
// doesn't add one for the new target. Raising the count is not part of this system.
TEST_F(SetMovementTargetTest, RequestingTheSameTargetStillLowersItsCount) {
  Entity walker = Walker(), target = Target(2);
  world.Add<MovementTarget>(walker).TargetEntity = target;
  Request(walker, target);
  systems.Run();
  EXPECT_EQ(world.Get<TargetedClients>(target).TargetedByClientsCount, 1);
  EXPECT_EQ(world.Get<MovementTarget>(walker).TargetEntity, target);
}

TEST_F(SetMovementTargetTest, ADeadOrNullTargetKeepsTheOldOneButStillLeavesLinesAndCounters) {
  for (bool null : {true, false}) {
    SCOPED_TRACE(null ? "null" : "dead");
    Entity walker = Walker(), old = Target(2);
    world.Add<MovementTarget>(walker).TargetEntity = old;
    Entity lineOwner = world.NewEntity();
    engine::SceneObject& lineObject = engine.CreateObject("line");
    auto& line = lineObject.AddComponent<WaitingLineComponent>();
    // The line is tied to its owner entity before the walker joins it, and the walker is in it
    // before the request runs.
    line.EntityInit(lineOwner, world, false);
    line.AddToLine(walker);
    // Created and then deleted, so the handle is not null yet names no living entity. That is a
    // different case from Entity::Null(), and both must end the same way.
    Entity dead = Target();
    world.DelEntity(dead);
    Request(walker, null ? Entity::Null() : dead);
    systems.Run();
    // Only setting the new target depends on its being alive. Leaving the line and lowering the
    // old count, 2 to 1, happen in any case, so the walker keeps a target that no longer counts
    // it.
    EXPECT_EQ(world.Get<MovementTarget>(walker).TargetEntity, old);
    EXPECT_EQ(world.Get<TargetedClients>(old).TargetedByClientsCount, 1);
    EXPECT_FALSE(line.Has(walker));
  }
}

TEST_F(SetMovementTargetTest, AStaleOldTargetIsIgnored) {
  Entity walker = Walker(), old = Target(2), next = Target();
  world.Add<MovementTarget>(walker).TargetEntity = old;
  // The walker's MovementTarget still holds the deleted handle, so the system must check that it
  // is alive before touching its counter, and must still go on to set the new target.
  world.DelEntity(old);
  Request(walker, next);
  systems.Run();
  EXPECT_EQ(world.Get<MovementTarget>(walker).TargetEntity, next);
}

TEST_F(SetMovementTargetTest, NothingHappensOutsideGamePlay) {
  // Removes the game play state made in the constructor. It has to come before the walker and
  // target are created, or they would be deleted as well.
  world.DelAllEntities();
  StateFactory::CreateState<NextLevelState>(world);
  Entity walker = Walker(), target = Target();
  Request(walker, target);
  systems.Run();
  EXPECT_FALSE(world.Has<MovementTarget>(walker));
}

TEST_F(SetMovementTargetTest, TheLastRequestWrittenBeforeTheRunWins) {
  Entity walker = Walker(), first = Target(), second = Target();
  Request(walker, first);
  Request(walker, second);
  systems.Run();
  EXPECT_EQ(world.Get<MovementTarget>(walker).TargetEntity, second);
}

}  // namespace
}  // namespace mh
