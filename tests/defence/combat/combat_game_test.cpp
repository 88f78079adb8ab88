// The real game's enemies and shooting: enemies spawned on the level's path walk their lanes, the
// player shoots the nearest one in reach, homing bolts hurt it, and a dead one pays, falls, sinks
// and is removed only after its sink. Spent bolts are parked and flown again by later shots; a
// level change destroys the parked ones of the old level.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "defence/combat/bolt_pool.h"

#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/shooting/shooting_components.h"
#include "economy/resources/interactor_tags.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/physics/physics_signals.h"
#include "frame/states/game_states.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "platform/content/asset_database.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "services/currency/wallet.h"
#include "defence/start_playing.h"
#include "support/game_scene.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// Plays the real game scene frame by frame and checks enemies, shots and bolts in its ECS world.
// Each test calls StartPlaying first, then spawns enemies and either lets a ShootingUnit fire by
// itself or posts a ShootSignal through Shoot. The frames that follow turn signals into flying
// bolts, move them and take health. A spent bolt loses its entity but keeps its scene object,
// which waits under a ParkedBolt entity for a later shot. That is why the tests track entities and
// objects separately.
class CombatGame : public ::testing::Test {
 protected:
  // A fresh in-memory store, set before the game runs, keeps progress saved by one test out of the
  // next.
  CombatGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }

  // Dereferences the runner and its world without a check, so call it only once the game is
  // running.
  engine::ecs::World& World() { return *game.Runner()->World(); }

  // Runs until the level stands, then enters play.
  Entity StartPlaying() { return testsupport::StartPlaying(game); }

  const EnemiesConfig& Config() { return game.engine.Assets().Load<EnemiesConfig>("config/enemies_config.json"); }

  engine::Vec3 At(Entity e) { return World().Get<SceneView>(e).SceneTransform->Position(); }

  // A heavy enemy standing still at `at`.
  Entity StandingEnemy(engine::Vec3 at) {
    const Entity enemy = SpawnEnemyEntity(World(), Config(), EnemyType::Heavy, game.engine.GetRandom());
    if (enemy.IsNull()) return enemy;
    // An index far past the path's last waypoint leaves the enemy no point to walk to, so it stays
    // where the next line puts it. Without this it would walk off and spoil the distances.
    World().Get<EnemyDestinationIndex>(enemy).Index = 1000;
    World().Get<SceneView>(enemy).SceneTransform->SetPosition(at);
    return enemy;
  }
  // A shooting unit's data firing the game's bolt from a muzzle at `at`.
  ShootingUnit Gun(engine::Vec3 at, float damage) {
    engine::SceneObject& muzzle = game.engine.CreateObject("Muzzle");
    muzzle.GetTransform().SetPosition(at);
    ShootingUnit unit;
    unit.ShootPointTransform = &muzzle;
    // Damage, seconds between shots and reach. Only the damage matters for shots sent through
    // Shoot: one test hits out at an enemy 10.5 m from the muzzle with this reach of 5, and the
    // bolt still flies.
    unit.ShootingData = {damage, 1, 5};
    unit.ProjectileSpeed = 20;
    unit.ProjectileTemplate = &game.engine.Assets().Load<engine::content::Template>("templates/projectile.json");
    return unit;
  }
  // Posts the shot directly, with no choice of target and no wait between shots. The signal keeps
  // its own copy of the unit, so a temporary from Gun will do. The bolt appears in the next frame.
  void Shoot(const ShootingUnit& unit, Entity target) {
    ShootSignal& shot = World().Add<ShootSignal>(World().NewEntity());
    shot.ShootingUnit = unit;
    shot.TargetEntity = target;
  }
  // Frames until the enemy's health falls below `from` (at most two seconds); its health then.
  float HealthAfterHit(Entity enemy, float from) {
    // 120 frames are two seconds. If no hit comes, the unchanged health is returned and the
    // caller's comparison fails. The enemy's entity must stay alive throughout, since its health
    // is read in every frame.
    for (int frame = 0; frame < 120 && World().Get<Health>(enemy).CurrentHealth() >= from; ++frame) game.Frames(1);
    return World().Get<Health>(enemy).CurrentHealth();
  }
  // The objects of the parked bolts.
  std::vector<engine::SceneObject*> Parked() {
    std::vector<engine::SceneObject*> out;
    for (Entity e : World().Filter<ParkedBolt, SceneView>().End())
      out.push_back(World().Get<SceneView>(e).SceneObject.Get());
    return out;
  }
  // Counts by name, so flying and parked bolts count alike. The number rises only when a shot
  // makes a new object, not when it flies a parked one.
  std::size_t ProjectileObjects() {
    std::size_t count = 0;
    for (engine::SceneObject* object : game.engine.AllObjects()) count += object->Name() == "Projectile";
    return count;
  }

  testsupport::GameScene game;
};

TEST_F(CombatGame, AnEnemyStartsOnThePathInItsLaneAndTheBossOnTheCentreLine) {
  ASSERT_FALSE(StartPlaying().IsNull());
  engine::ecs::World& world = World();
  const EnemiesConfig& config = Config();
  for (EnemyType type : {EnemyType::Simple, EnemyType::Fast, EnemyType::Heavy, EnemyType::Boss}) {
    SCOPED_TRACE(static_cast<int>(type));
    const Entity enemy = SpawnEnemyEntity(world, config, type, game.engine.GetRandom());
    ASSERT_FALSE(enemy.IsNull());
    const Enemy& data = world.Get<Enemy>(enemy);
    EXPECT_EQ(data.EnemyType, type);
    EXPECT_FLOAT_EQ(data.Speed, config.Parameters(type)->FastSpeed);
    EXPECT_FLOAT_EQ(world.Get<Health>(enemy).CurrentHealth(), config.Parameters(type)->Health);
    // It stands at waypoint 0, so the first one to walk to is 1.
    EXPECT_EQ(world.Get<EnemyDestinationIndex>(enemy).Index, 1);
    EXPECT_TRUE(world.Has<BelongsToSubWave>(enemy));
    // For the boss both bounds are 0, which pins its offset to exactly 0. The others get a random
    // offset, so only its range can be checked.
    EXPECT_GE(data.MovingOffset, type == EnemyType::Boss ? 0.f : config.MinSpawnOffset);
    EXPECT_LE(data.MovingOffset, type == EnemyType::Boss ? 0.f : config.MaxSpawnOffset);
    EXPECT_EQ(world.Has<BossTag>(enemy), type == EnemyType::Boss);
    for (Entity path : world.Filter<NavigationPoints>().End()) {
      const engine::Vec3 first = world.Get<NavigationPoints>(path).Points.front();
      // The lane shifts the start along x only; z is that of the waypoint itself.
      EXPECT_NEAR(At(enemy).x, first.x + data.MovingOffset, 1e-4);
      EXPECT_NEAR(At(enemy).z, first.z, 1e-4);
    }
  }
}

TEST_F(CombatGame, AnEnemyWalksItsLaneAndALongFrameStopsItOnTheWaypoint) {
  ASSERT_FALSE(StartPlaying().IsNull());
  engine::ecs::World& world = World();
  const Entity enemy = SpawnEnemyEntity(world, Config(), EnemyType::Simple, game.engine.GetRandom());
  ASSERT_FALSE(enemy.IsNull());
  NavigationPoints path;
  for (Entity e : world.Filter<NavigationPoints>().End()) path = world.Get<NavigationPoints>(e);
  ASSERT_GE(path.Points.size(), 3u);
  const float offset = world.Get<Enemy>(enemy).MovingOffset;
  const engine::Vec3 lane = LanePoint(path, 1, offset);
  // One frame that would carry it a kilometre: far more than the leg, yet it lands on the
  // waypoint, not beyond.
  world.Get<Enemy>(enemy).Speed = 60000;
  // 60000 m/s over a frame of 1/60 s is 1000 m. The step must be cut to the distance left, or the
  // enemy would fly past the waypoint.
  game.Frames(1);
  EXPECT_NEAR(At(enemy).x, lane.x, 0.05);
  EXPECT_NEAR(At(enemy).z, lane.z, 0.05);
  EXPECT_EQ(world.Get<EnemyDestinationIndex>(enemy).Index, 1) << "it was far when the frame began";
  // Arrival is judged from where the enemy stood when the frame began, so the index moves on one
  // frame after it lands.
  game.Frames(1);
  EXPECT_EQ(world.Get<EnemyDestinationIndex>(enemy).Index, 2) << "standing on it, it takes the next one";
}

TEST_F(CombatGame, ThePlayerShootsTheNearestEnemyInReachAndTheKillPaysThenTheBodySinksBeforeItGoes) {
  const Entity player = StartPlaying();
  ASSERT_FALSE(player.IsNull());
  engine::ecs::World& world = World();
  const ShootingUnit& unit = world.Get<ShootingUnit>(player);
  ASSERT_GT(unit.ShootingData.AttackDistance, 0);
  const engine::Vec3 p = At(player);
  // The near one, at 3 m; the far one beyond reach. Both stand still at the path's end.
  const Entity near = SpawnEnemyEntity(world, Config(), EnemyType::Simple, game.engine.GetRandom());
  const Entity far = SpawnEnemyEntity(world, Config(), EnemyType::Simple, game.engine.GetRandom());
  ASSERT_FALSE(near.IsNull());
  // One enemy is well within reach and the other 2 m beyond it, so the near one is the only valid
  // target.
  for (auto [e, d] : {std::pair{near, 3.f}, std::pair{far, unit.ShootingData.AttackDistance + 2}}) {
    world.Get<SceneView>(e).SceneTransform->SetPosition({p.x + d, 0, p.z});
    world.Get<EnemyDestinationIndex>(e).Index = 1000;
  }
  const int money = game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>()->Player().Amount();
  game.Frames(1);
  ASSERT_TRUE(world.Has<ShootTarget>(player));
  EXPECT_EQ(world.Get<ShootTarget>(player).Target, near);
  const float full = world.Get<Health>(near).CurrentHealth();
  bool hit = false;
  for (int frame = 0; frame < 60 && !hit; ++frame) {
    game.Frames(1);
    // The loop stops at the first loss of health, so the drop checked below is the damage of a
    // single bolt.
    hit = world.IsAlive(near) && world.Get<Health>(near).CurrentHealth() < full;
  }
  ASSERT_TRUE(hit) << "a bolt reached it within a second";
  EXPECT_FLOAT_EQ(world.Get<Health>(near).CurrentHealth(), full - unit.ShootingData.Damage);
  EXPECT_FLOAT_EQ(world.Get<Health>(far).CurrentHealth(), full) << "out of reach, untouched";
  // Death takes the Enemy component away but leaves the entity. So this waits for the component to
  // go, and IsAlive then shows that the body is still there.
  int frames = 0;
  while (world.Has<Enemy>(near) && frames++ < 60 * 10) game.Frames(1);
  ASSERT_FALSE(world.Has<Enemy>(near)) << "shot down";
  ASSERT_TRUE(world.IsAlive(near)) << "the body lies";
  const int reward = Config().Parameters(EnemyType::Simple)->Reward.Amount;
  // The reward may arrive one frame after the Enemy component is gone.
  game.Frames(1);
  EXPECT_EQ(game.Runner()->UpdateSystems()->Injections().Find<WalletsFacade>()->Player().Amount(), money + reward);
  // The body lies half its stay, sinks over the disappear time, and only then goes.
  const EnemiesConfig& config = Config();
  // The body lies still for half its stay and then sinks. The loop below stops 0.05 s, or three
  // frames, early so that rounding cannot fail it, and the 30 frames after it carry the time well
  // past the end.
  const float sinkEnds = config.DeadEnemyStayTime * 0.5f + config.DeadEnemyDisappearTime;
  engine::SceneObject* body = world.Get<SceneView>(near).SceneObject.Get();
  ASSERT_NE(body, nullptr);
  float time = 0;
  while (time < sinkEnds - 0.05f) {
    game.Frames(1);
    time += 1.f / 60.f;
    ASSERT_TRUE(world.IsAlive(near)) << "removed at " << time << " s, before its sink ended at " << sinkEnds;
  }
  EXPECT_LT(At(near).y, -6.f) << "almost under ground";
  game.Frames(30);
  EXPECT_FALSE(world.IsAlive(near)) << "gone after its sink";
}

TEST_F(CombatGame, HitsOfOneFrameAddUpAndAProjectileWhoseTargetIsGoneIsRemoved) {
  ASSERT_FALSE(StartPlaying().IsNull());
  engine::ecs::World& world = World();
  const engine::Vec3 at{20, 0, 20};
  const Entity enemy = StandingEnemy(at);
  ASSERT_FALSE(enemy.IsNull());
  // Three bolts from one muzzle just beside it: all strike in the same step.
  const ShootingUnit unit = Gun(at + engine::Vec3{0, 1, 1.5f}, 7);
  for (int i = 0; i < 3; ++i) Shoot(unit, enemy);
  const float full = world.Get<Health>(enemy).CurrentHealth();
  float seen = full;
  // Stops at the first change, so what it sees is the work of one frame. Three hits of 7 must give
  // 21; if one overwrote another, the drop would be 7 or 14.
  for (int frame = 0; frame < 200 && seen == full; ++frame) {
    game.Frames(1);
    seen = world.Get<Health>(enemy).CurrentHealth();
  }
  EXPECT_FLOAT_EQ(seen, full - 21) << "one change of three hits";
  // A bolt flying at an enemy that then goes is removed on its next step.
  const Entity other = SpawnEnemyEntity(world, Config(), EnemyType::Simple, game.engine.GetRandom());
  world.Get<SceneView>(other).SceneTransform->SetPosition(at + engine::Vec3{0, 0, 12});
  world.Get<EnemyDestinationIndex>(other).Index = 1000;
  Shoot(unit, other);
  game.Frames(1);
  // Bolts already marked for removal still have a Projectile, so they are left out to count just
  // the one in the air.
  std::size_t flying = world.Filter<Projectile>().Exc<DestroyTag>().End().Count();
  ASSERT_EQ(flying, 1u);
  // The entity is deleted outright, with no death or sink, so the bolt is left holding a handle to
  // something that no longer exists.
  world.DelEntity(other);
  game.Frames(2);
  EXPECT_EQ(world.Filter<Projectile>().End().Count(), 0u);
}

TEST_F(CombatGame, ASteadyTurretFightFliesTheSameFewBoltsAgainAndMakesNoNewOnes) {
  ASSERT_FALSE(StartPlaying().IsNull());
  engine::ecs::World& world = World();
  const engine::Vec3 at{20, 0, 20};
  const Entity enemy = StandingEnemy(at);
  ASSERT_FALSE(enemy.IsNull());
  // The maximum goes up first so that the new health fits under it. A million outlasts the whole
  // fight, and a float still subtracts single points from it exactly.
  world.Get<Health>(enemy).MaxHealth = 1e6f;
  world.Get<Health>(enemy).SetCurrentHealth(1e6f);
  // A turret of its own three metres off, firing ten bolts a second through the real systems.
  engine::SceneObject& turret = game.engine.CreateObject("TestTurret");
  turret.GetTransform().SetPosition(at + engine::Vec3{0, 1, 3});
  const Entity unit = world.NewEntity();
  world.Add<SceneView>(unit) = {&turret, &turret.GetTransform()};
  ShootingUnit& shooting = world.Add<ShootingUnit>(unit);
  // Gun fills in the bolt's template and speed. The muzzle and the shooting data are then
  // replaced, so the turret fires from itself every 0.1 s with a reach of 6.
  shooting = Gun(at, 1);
  shooting.ShootPointTransform = &turret;
  shooting.ShootingData = {1, 0.1f, 6};
  world.Add<CanShootTag>(unit);
  // One second of fire first, so that the few bolts the fight needs exist before the objects are
  // counted.
  game.Frames(60);
  const std::size_t objects = ProjectileObjects();
  const float health = world.Get<Health>(enemy).CurrentHealth();
  // An entity's index can be used again with a new generation, so the pair names one flight. A
  // bolt seen in several frames is counted once.
  std::set<std::pair<uint32_t, uint32_t>> flights;
  // References rather than plain pointers, because they turn false once the object is destroyed.
  std::vector<engine::Ref<engine::SceneObject>> flown;
  for (int frame = 0; frame < 300; ++frame) {
    game.Frames(1);
    for (Entity e : world.Filter<Projectile, SceneView>().End()) {
      if (!flights.insert({e.index, e.gen}).second) continue;
      flown.emplace_back(world.Get<SceneView>(e).SceneObject.Get());
    }
    ASSERT_EQ(ProjectileObjects(), objects) << "frame " << frame << ": a shot made a bolt";
  }
  // 300 frames are 5 s, which at ten shots a second makes about 50 flights; 40 leaves a margin.
  ASSERT_GE(flights.size(), 40u) << "the turret kept firing";
  std::set<engine::SceneObject*> distinct;
  for (const auto& object : flown) {
    ASSERT_TRUE(object) << "a bolt was destroyed after its flight";
    distinct.insert(object.Get());
  }
  // A flight of about 3 m at 20 m/s takes 0.15 s and a shot leaves every 0.1 s, so about two bolts
  // are in the air at once.
  EXPECT_LE(distinct.size(), 3u) << "every flight but the first few flew a parked bolt";
  // Each hit takes 1, so the health lost is the number of hits. It can differ from the flights by
  // the few bolts in the air when the count began or ended.
  const float dealt = health - world.Get<Health>(enemy).CurrentHealth();
  EXPECT_GE(dealt, static_cast<float>(flights.size()) - 3) << "every flight but those still in the air hurt it";
  EXPECT_LE(dealt, static_cast<float>(flights.size()) + 3);
}

TEST_F(CombatGame, AParkedBoltFliesFromItsNewMuzzleAndHurtsOnlyItsNewTarget) {
  ASSERT_FALSE(StartPlaying().IsNull());
  engine::ecs::World& world = World();
  const engine::Vec3 atA{20, 0, 20}, atB{20, 0, 32};
  const Entity a = StandingEnemy(atA), b = StandingEnemy(atB);
  ASSERT_FALSE(a.IsNull());
  ASSERT_FALSE(b.IsNull());
  const float full = world.Get<Health>(a).CurrentHealth();
  Shoot(Gun(atA + engine::Vec3{0, 1, 1.5f}, 7), a);
  game.Frames(1);
  Entity firstFlight = Entity::Null();
  for (Entity e : world.Filter<Projectile>().End()) firstFlight = e;
  ASSERT_FALSE(firstFlight.IsNull());
  ASSERT_FLOAT_EQ(HealthAfterHit(a, full), full - 7);
  // The bolt is parked after its hit, so one more frame is given before looking for it.
  game.Frames(1);
  const std::vector<engine::SceneObject*> parked = Parked();
  ASSERT_EQ(parked.size(), 1u) << "the spent bolt waits";
  engine::SceneObject* bolt = parked.front();
  ASSERT_NE(bolt, nullptr);
  EXPECT_FALSE(bolt->ActiveSelf()) << "out of play";
  EXPECT_FALSE(world.IsAlive(firstFlight));
  EXPECT_EQ(world.Filter<Projectile>().End().Count(), 0u);

  // The next shot, from elsewhere at another enemy, flies that bolt on a fresh entity.
  const engine::Vec3 muzzleB = atB + engine::Vec3{0, 1, 1.5f};
  Shoot(Gun(muzzleB, 5), b);
  game.Frames(1);
  Entity secondFlight = Entity::Null();
  for (Entity e : world.Filter<Projectile, SceneView>().End()) secondFlight = e;
  ASSERT_FALSE(secondFlight.IsNull());
  // A handle kept from the first flight must not come to mean the second one, so the object
  // returns under a new entity.
  EXPECT_NE(secondFlight, firstFlight);
  EXPECT_EQ(world.Get<SceneView>(secondFlight).SceneObject.Get(), bolt) << "the parked bolt, not a new one";
  EXPECT_TRUE(bolt->ActiveSelf());
  EXPECT_TRUE(Parked().empty());
  EXPECT_EQ(world.Get<Projectile>(secondFlight).TargetEntity, b);
  EXPECT_FALSE(world.Has<Triggered>(secondFlight)) << "no contact of its last flight";
  // 20 m/s over 1/60 s is a third of a metre. The bolt was parked some 12 m away beside the first
  // enemy, so one that kept its old place would fail here.
  EXPECT_LE((bolt->GetTransform().Position() - muzzleB).Length(), 20.f / 60.f + 1e-3f) << "one step from the muzzle";
  const float fullB = world.Get<Health>(b).CurrentHealth();
  EXPECT_FLOAT_EQ(HealthAfterHit(b, fullB), fullB - 5);
  game.Frames(2);
  EXPECT_FLOAT_EQ(world.Get<Health>(a).CurrentHealth(), full - 7) << "the old target is not hit again";
  EXPECT_EQ(Parked(), std::vector<engine::SceneObject*>{bolt}) << "parked again";
}

TEST_F(CombatGame, ALevelChangeDestroysTheParkedBoltsOfTheOldLevelAndFliesNoneOfThem) {
  ASSERT_FALSE(StartPlaying().IsNull());
  engine::ecs::World& world = World();
  const engine::Vec3 at{20, 0, 20};
  const Entity enemy = StandingEnemy(at);
  ASSERT_FALSE(enemy.IsNull());
  const ShootingUnit gun = Gun(at + engine::Vec3{0, 1, 1.5f}, 7);
  const float full = world.Get<Health>(enemy).CurrentHealth();
  Shoot(gun, enemy);
  ASSERT_LT(HealthAfterHit(enemy, full), full);
  game.Frames(1);
  ASSERT_EQ(Parked().size(), 1u);
  // Held as a reference so that the loop near the end can see the object being destroyed.
  const engine::Ref<engine::SceneObject> old(Parked().front());

  StateFactory::CreateState<NextLevelState>(world);  // as the next-level button does
  game.Frames(2);
  ASSERT_EQ(Parked().size(), 1u) << "it waits until its level goes";
  ASSERT_EQ(Parked().front(), old.Get());
  // This tag marks what goes with the old level. A parked bolt that carries it must not be picked
  // for a new flight, or the shot would vanish when the level is cleared.
  for (Entity e : world.Filter<ParkedBolt>().End())
    ASSERT_TRUE(world.Has<CleanEntityTag>(e)) << "it goes with its level";
  // A shot while the next level loads does not take a bolt that is about to go.
  Shoot(gun, enemy);
  game.Frames(1);
  ASSERT_EQ((world.Filter<Projectile, SceneView>().End().Count()), 1u) << "the shot flew";
  for (Entity e : world.Filter<Projectile, SceneView>().End())
    EXPECT_NE(world.Get<SceneView>(e).SceneObject.Get(), old.Get());
  // Waits for the old bolt to go, for at most 240 frames or four seconds.
  for (int frame = 0; frame < 240 && old; ++frame) game.Frames(1);
  EXPECT_FALSE(old) << "destroyed with the old level";
  // A null here would be a parked entity whose object is already gone, which a later shot could
  // pick up.
  for (engine::SceneObject* object : Parked()) EXPECT_NE(object, nullptr);
  EXPECT_LE(ProjectileObjects(), 1u) << "only the bolt shot during the load is left";
}

}  // namespace
}  // namespace mh
