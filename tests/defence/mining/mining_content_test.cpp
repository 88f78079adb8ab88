// Mining as content: every deposit of the levels spawns mineable with its kind's health (its first
// stage limit), one visual per stage with only the first shown, a navigation obstacle, a rock that
// is solid only while it stands and drops that land clear of it; the player spawns able to swing.
// Bad drop fields fail at load naming the file and the field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "defence/health/health.h"
#include "defence/mining/mining_components.h"
#include "defence/mining/mining_scene_components.h"
#include "economy/resources/resources_config.h"
#include "composition/game_content.h"
#include "frame/views/view_element.h"
#include "platform/content/content_error.h"
#include "platform/host/engine_content.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace mh::mining_test {

// Reads the stage tables straight from the config, with no level loaded. With stage limits 90, 60,
// 30 and 0, health 90 must give stage 0 and health 0 must give stage 3, the last index.
TEST(MiningContent, EveryDepositKindStartsWholeAtItsFirstStageAndDropsWhenItBreaks) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  const auto& config = engine.Assets().Load<ResourcesConfig>("config/resources_config.json");
  // The kind doubles as the id of the resource it yields, which the spawnedResourceId check below
  // holds it to.
  for (int kind : {0, 1, 2}) {
    const MineableParameters* p = config.GetMineableParameters(kind);
    ASSERT_NE(p, nullptr) << "deposit kind " << kind;
    ASSERT_FALSE(p->destructionStages.empty());
    EXPECT_EQ(p->health, p->destructionStages.front().HealthLimit) << "kind " << kind;
    EXPECT_EQ(p->spawnedResourceId, kind) << "a deposit yields its own resource";
    EXPECT_EQ(p->GetDestructionStage(static_cast<float>(p->health)), 0);
    EXPECT_EQ(p->GetDestructionStage(0.f), static_cast<int>(p->destructionStages.size()) - 1);
    int dropped = 0;
    // The last stage is left out because it is the mined-out state, with nothing left to break:
    // amounts 2, 2, 3, 0 sum to 7 from the first three. Writing s + 1 < size() avoids subtracting
    // from an unsigned size.
    for (std::size_t s = 0; s + 1 < p->destructionStages.size(); ++s) dropped += p->destructionStages[s].amountOfResourceUnits;
    EXPECT_GT(dropped, 0) << "kind " << kind << " yields something when mined out";
    EXPECT_GT(p->respawnCooldown, 0.f);
  }
  EXPECT_GT(config.playerBaseMiningAttack, 0.f);
  EXPECT_GT(config.playerMiningCooldown, 0.f);
  EXPECT_GT(config.resourceCollectionFromGroundRadius, 0.f);
}

// The radius of the object's solid sphere collider, 0 without one.
float SolidRadius(const engine::SceneObject& object) {
  // Whether the object is active is not looked at, so the hidden rubble stage can be measured as
  // well as the rock on show. Triggers are skipped because they don't block movement.
  for (const auto* sphere : object.GetComponents<engine::physics::SphereCollider>())
    if (!sphere->isTrigger) return sphere->radius;
  return 0.f;
}

class LevelDeposits : public ::testing::TestWithParam<const char*> {};

// Spawns every view element of the level into a bare world and runs no systems, so the checks see
// exactly what Spawn leaves behind. The parameter is the level's path.
TEST_P(LevelDeposits, SpawnMineableWithTheirStagesAndThePlayerCanSwing) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine.ReadBuildSettings();
  engine.Instantiate(engine.Assets().Load<engine::content::Template>(GetParam()));
  const auto& config = engine.Assets().Load<ResourcesConfig>("config/resources_config.json");
  engine::ecs::World world;
  int deposits = 0;
  int players = 0;
  // Gathered before anything spawns, so the walk over AllObjects has ended by the time Spawn runs.
  std::vector<ViewElement*> elements;
  for (engine::SceneObject* object : engine.AllObjects())
    if (auto* element = object->GetComponent<ViewElement>()) elements.push_back(element);
  for (ViewElement* element : elements) {
    engine::SceneObject& object = element->Owner();
    engine::ecs::Entity e = world.NewEntity();
    element->Spawn(e, world);
    if (object.Name() == "Player") {
      ++players;
      ASSERT_TRUE(world.Has<MiningAnimations>(e));
      // Having the component is not enough: the reference it holds must also lead to an animation
      // object.
      EXPECT_NE(world.Get<MiningAnimations>(e).Get(), nullptr);
      continue;
    }
    // Other views of the level end here, uncounted.
    if (!world.Has<Mineable>(e)) continue;
    ++deposits;
    // Dereferenced unchecked: this relies on the deposit's type being one of the kinds the config
    // test above covers.
    const MineableParameters& p = *config.GetMineableParameters(static_cast<int>(world.Get<Mineable>(e).Type));
    EXPECT_FLOAT_EQ(world.Get<Health>(e).MaxHealth, static_cast<float>(p.health)) << object.Name();
    ASSERT_TRUE(world.Has<MineableVisual>(e));
    const MineableVisualComponent& visual = *world.Get<MineableVisual>(e).Component;
    // Must stop the test on a mismatch, since the solidity checks below index the first and last
    // stage.
    ASSERT_EQ(visual._stages.size(), p.destructionStages.size()) << object.Name();
    for (std::size_t s = 0; s < visual._stages.size(); ++s) {
      ASSERT_EQ(visual._stages[s]._parts.size(), 1u);
      EXPECT_EQ(visual._stages[s]._parts[0]->ActiveSelf(), s == 0) << object.Name() << " stage " << s;
    }
    ASSERT_TRUE(visual._navMeshObstacle) << object.Name();
    EXPECT_TRUE(visual._navMeshObstacle->Enabled());
    // Solid while it stands, walkable once mined out; its drops land clear of the rock.
    EXPECT_EQ(SolidRadius(object), 0.f) << object.Name() << ": the deposit itself carries no solid collider";
    const float rock = SolidRadius(*visual._stages[0]._parts[0]);
    EXPECT_GT(rock, 0.f) << object.Name() << ": the standing rock is solid";
    EXPECT_EQ(SolidRadius(*visual._stages.back()._parts[0]), 0.f) << object.Name() << ": the rubble is not";
    // Strictly greater: with a rock of radius 0.8, a drop distance of 0.8 fails.
    EXPECT_GT(visual._dropDistance, rock) << object.Name();
    EXPECT_GT(visual._dropArc, 0.f) << object.Name();
  }
  EXPECT_EQ(deposits, 28) << "twenty in the field, three in the fenced quarry and five by the farm";
  EXPECT_EQ(players, 1);
}

// Both levels go through the same checks, so a deposit added to just one of them breaks the shared
// count.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDeposits, ::testing::Values("levels/level_01.json", "levels/level_02.json"));

// The first member is JSON spliced into the component, the second is text the load error must
// contain.
struct BadDropCase {
  const char* fields;
  const char* fragment;
  // Lets gtest show the JSON fields of a failing case instead of its raw bytes.
  friend void PrintTo(const BadDropCase& c, std::ostream* out) { *out << c.fields; }
};

class BadDrops : public ::testing::TestWithParam<BadDropCase> {};

TEST_P(BadDrops, FailAtLoadNamingTheFileAndTheField) {
  testsupport::TempAssets assets;
  assets.Write("deposit.json",
               std::string(R"({"objects": [{"id": "d", "components": [{"type": "MineableVisualComponent", )") +
                   GetParam().fields + "}]}]}");
  engine::Engine engine{{assets.Root(), 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  // Loading and instantiating both sit inside the try, so the error may come from either. An
  // exception of another type still fails the test.
  try {
    engine.Instantiate(engine.Assets().Load<engine::content::Template>("deposit.json"));
    FAIL() << "loaded";
  } catch (const engine::content::ContentError& error) {
    // A substring match: the distance case pins only file and field, while the arc case also pins
    // the stated limit of 360.
    EXPECT_NE(std::string(error.what()).find(GetParam().fragment), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mining, BadDrops,
    ::testing::Values(BadDropCase{R"("_dropDistance": -1)", "deposit.json: /objects/0/components/0/_dropDistance"},
                      BadDropCase{R"("_dropArc": 400)",
                                  "deposit.json: /objects/0/components/0/_dropArc: must be at most 360"}),
    [](const auto& info) {
      // Names go by position, so they must follow the order of the values above. A third case
      // would also be named ArcOverAFullTurn, and gtest rejects duplicate names.
      return info.index == 0 ? std::string("NegativeDistance") : std::string("ArcOverAFullTurn");
    });

}  // namespace mh::mining_test
