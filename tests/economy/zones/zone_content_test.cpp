// Zones as content: the committed configuration and the level's zones spawn with the countdowns of
// their kind; bad records fail at load naming the file and the field.
#include <gtest/gtest.h>

#include <ostream>
#include <map>
#include <string>

#include "economy/physics/trigger_exit.h"
#include "economy/zones/interactive_zone_template.h"
#include "economy/zones/interactive_zones_config.h"
#include "economy/zones/zone_components.h"
#include "composition/game_content.h"
#include "platform/content/content_error.h"
#include "platform/host/engine_content.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace mh::zones_test {

// Loads zone configuration and level files through the engine's asset loader and checks what comes
// out. The first two tests read the repository's own assets: one looks up records by kind, the
// other spawns each level's zones into a bare world and compares their components with the record
// of their kind. The last test writes small faulty files to a temporary folder and expects loading
// to throw a ContentError with a given text. Content types are registered with each engine before
// anything is loaded, since the loader has to know them.
TEST(ZoneContent, TheCommittedConfigurationHasTheUnlockAndStoreKinds) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  RegisterGameContent(engine.Registry());
  const auto& config = engine.Assets().Load<InteractiveZonesConfig>("config/interactive_zones_config.json");
  for (int kind : {0, 1}) {
    const InteractionParameters* p = config.Find(kind);
    ASSERT_NE(p, nullptr) << "kind " << kind;
    EXPECT_GT(p->playerInteractionTime, 0.f) << "a zero countdown would activate every frame";
  }
  EXPECT_TRUE(config.Find(1)->shouldStopToInteract) << "the store opens for a player standing in it";
}

// The parameter is the level's asset path, so the same expectations hold for both levels.
class LevelZones : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelZones, TheCampsFloorZonesSpawnAsZonesOfTheirKindWithTheirTrigger) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine.ReadBuildSettings();
  engine.Instantiate(engine.Assets().Load<engine::content::Template>(GetParam()));
  const auto& config = engine.Assets().Load<InteractiveZonesConfig>("config/interactive_zones_config.json");
  // A world of the test's own with no systems running, so the components are seen just as Spawn
  // leaves them, before a countdown or list can change.
  engine::ecs::World world;
  std::map<std::string, int> kinds;
  for (engine::SceneObject* object : engine.AllObjects()) {
    auto* zone = object->GetComponent<InteractiveZoneTemplate>();
    // Most checks below apply only to objects with a zone template; the level's other objects are
    // passed over.
    if (!zone) continue;
    engine::ecs::Entity e = world.NewEntity();
    zone->Spawn(e, world);
    std::string name = object->Name();
    kinds[name] = world.Get<InteractiveZone>(e).InteractiveZoneType;
    // Relies on the kind having a record. A zone that asks for a missing kind fails at load, as
    // the first BadZoneContent case shows, and so would not get this far.
    const InteractionParameters& p = *config.Find(kinds[name]);
    EXPECT_FLOAT_EQ(world.Get<InteractionTimers>(e).PlayerTimeUntilActivationWithoutUpgrades, p.playerInteractionTime);
    EXPECT_TRUE(world.Get<CurrentlyInteractingList>(e).Interactors.empty());
    EXPECT_EQ(world.Has<WaitToInteractorStopTag>(e), p.shouldStopToInteract) << name;
    // Asserted, not expected, because the next line reads the component and the ones after it use
    // the collider.
    ASSERT_TRUE(world.Has<ColliderComponent>(e)) << name;
    const engine::physics::Collider* collider = world.Get<ColliderComponent>(e).OwnCollider.Get();
    ASSERT_NE(collider, nullptr) << name;
    EXPECT_TRUE(collider->isTrigger) << name << ": presence is tested against the floor trigger";
  }
  // The whole map is compared, so a missing zone, an extra name or a changed kind fails; adding a
  // zone to either level means extending this list.
  std::map<std::string, int> expected = {{"TurretSlot0", 0}, {"TurretSlot1", 0}, {"TurretSlot2", 0},
                                         {"TurretSlot3", 0}, {"Farm0", 0},       {"UpgradeStoreZone", 1},
                                         {"QuarryUnlockZone", 0}};
  EXPECT_EQ(kinds, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelZones, ::testing::Values("levels/level_01.json", "levels/level_02.json"));

// The config text is pasted between the array's brackets, so it holds bare records separated by
// commas, as in the duplicate case.
struct BadCase {
  const char* config;    // the configuration's records
  int templateKind;      // the kind a zone asks for
  const char* fragment;  // what the error names
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const BadCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.fragment)); }

class BadZoneContent : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadZoneContent, FailsAtLoadNamingTheFileAndTheField) {
  testsupport::TempAssets assets;
  assets.WriteScenes(0);
  assets.Write("config/zones.json",
               std::string(R"({"type": "InteractiveZonesConfig", "interactionParameters": [)") + GetParam().config + "]}");
  // The zone is the first component of the first object, which is why errors about it point to
  // /objects/0/components/0.
  assets.Write("zone.json", R"({"objects": [{"id": "z", "name": "Zone", "components": [
      {"type": "InteractiveZoneTemplate", "interactiveZoneType": )" +
                                std::to_string(GetParam().templateKind) +
                                R"(, "interactiveZonesConfig": {"asset": "config/zones.json"}}]}]})");
  engine::Engine engine{{assets.Root(), 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  try {
    engine.Instantiate(engine.Assets().Load<engine::content::Template>("zone.json"));
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // does not mistake it for a load error.
    FAIL() << "loaded";
  } catch (const engine::content::ContentError& error) {
    // A substring match: a case can pin the file, path and reason, or just a field name.
    EXPECT_NE(std::string(error.what()).find(GetParam().fragment), std::string::npos) << error.what();
  }
}

// Indexes in the paths count from 0. In the second case both records have kind 0, and the error
// falls on /interactionParameters/1, the repeat and not the original. The first case has a record
// for kind 0 only while the zone asks for kind 1, so the error names the zone's file and not the
// configuration.
INSTANTIATE_TEST_SUITE_P(
    Zones, BadZoneContent,
    ::testing::Values(
        BadCase{R"({"interactiveZoneType": 0, "playerInteractionTime": 1})", 1,
                "zone.json: /objects/0/components/0/interactiveZoneType: zone kind 1 has no record"},
        BadCase{R"({"interactiveZoneType": 0}, {"interactiveZoneType": 0})", 0,
                "config/zones.json: /interactionParameters/1/interactiveZoneType"},
        BadCase{R"({"interactiveZoneType": 0, "carrierInteractionTime": -1})", 0,
                "config/zones.json: /interactionParameters/0/carrierInteractionTime: must be a number >= 0"},
        BadCase{R"({"interactiveZoneType": 0, "playerTime": 1})", 0, "playerTime"}));

}  // namespace mh::zones_test
