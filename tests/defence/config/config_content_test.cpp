// The defence's configuration as content: the committed files load and hold a playable camp, and
// each kind of bad value fails at load naming the file and the JSON path of the value.
#include <gtest/gtest.h>

#include <ostream>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "defence/config/camps_config.h"
#include "defence/config/config_content.h"
#include "defence/config/game_config.h"
#include "defence/config/resources_type.h"
#include "platform/content/content_error.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using nlohmann::json;

// Paths are relative to an assets root. The tests use the same string to load from the committed
// assets and to write an altered copy under a temporary root, so both resolve alike.
constexpr const char* kGameConfig = "config/game_config.json";
constexpr const char* kCampsConfig = "config/camps_config.json";

// Parses the committed file without the engine, so a test gets a raw document it can alter before
// any check runs. A file that cannot be opened makes json::parse throw, which fails the calling
// test.
json ReadCommitted(const std::string& path) {
  std::ifstream in(std::string(MURKHOLD_ASSETS_DIR) + "/" + path);
  return json::parse(in);
}

// Runs against the real assets directory, so references from one config to another file must
// resolve too. The engine member is built before the constructor body runs, which is why its
// registry can be filled there.
class CommittedConfigTest : public ::testing::Test {
 protected:
  CommittedConfigTest() { RegisterDefenceConfigContent(engine.Registry()); }
  engine::Engine engine{{MURKHOLD_ASSETS_DIR}};
};

// Checks how the values relate, not their exact numbers, so balancing may change them as long as
// full light > minimal light > 0 and fading takes longer than restoring.
TEST_F(CommittedConfigTest, GameConfigLoadsWithALightThatShrinksAndComesBack) {
  const auto& config = engine.Assets().Load<GameConfig>(kGameConfig);
  EXPECT_GT(config.LightDiameter, config.MinimalLightDiameter);
  EXPECT_GT(config.MinimalLightDiameter, 0.f) << "the player never stands in full darkness";
  EXPECT_GT(config.BaseLightDecreaseTime, config.LightFullRestoreTime) << "light fades slower than it returns";
  EXPECT_GT(config.UIShowingDistance, 0.f);
}

TEST_F(CommittedConfigTest, CampsConfigLoadsAPlayableCamp) {
  const auto& camp = engine.Assets().Load<CampsConfig>(kCampsConfig);
  EXPECT_GT(camp.BaseHealth, 0.f);
  EXPECT_TRUE(camp.CarrierTemplate) << "farms send carriers";
  // Opening gives one carrier, each of the two bought levels one more, at rising prices.
  ASSERT_EQ(camp.FarmLevelsParameters.size(), 3u);
  // Level 0 must give 1 worker, level 1 gives 2 and level 2 gives 3. The size assertion above
  // stops the test before a shorter list is indexed.
  for (std::size_t level = 0; level < 3; ++level)
    EXPECT_EQ(camp.FarmLevelsParameters[level].WorkersAmount, static_cast<int>(level) + 1) << "level " << level;
  EXPECT_GT(camp.FarmLevelsParameters[1].MoneyAmount, 0);
  EXPECT_GT(camp.FarmLevelsParameters[2].MoneyAmount, camp.FarmLevelsParameters[1].MoneyAmount);

  // A full gate shows the first stage, a destroyed one the last.
  ASSERT_FALSE(camp.DestructionStagesPercents.empty());
  // Holds only if the first bound reaches 1. With several bounds starting at 0.9, a ratio of 1
  // would lie above every band and give the last stage instead of 0.
  EXPECT_EQ(camp.GetDestructinStageIndex(1.f), 0);
  EXPECT_EQ(camp.GetDestructinStageIndex(0.f), static_cast<int>(camp.DestructionStagesPercents.size()) - 1);

  // Must stop the test on an empty list, because front() below is undefined there.
  ASSERT_FALSE(camp.SafeZonesParameters.empty());
  EXPECT_TRUE(camp.SafeZonesParameters.front().IsOpenedOnStart) << "the player starts in light";
  for (std::size_t i = 1; i < camp.SafeZonesParameters.size(); ++i)
    EXPECT_FALSE(camp.SafeZonesParameters[i].IsOpenedOnStart) << "zone " << i << " is unlocked by play";

  EXPECT_EQ(camp.MaxTurretId, 4) << "four turret slots";
  EXPECT_EQ(camp.MaxFarmId, 1) << "one farm";
  EXPECT_EQ(camp.FarmLevelsParameters.size(), 3u);

  const auto& levels = camp.Turrets.Parameters;
  ASSERT_EQ(levels.size(), 5u);
  // Five entries serve levels 0 to 4, so level 5 is the first without an entry and counts as the
  // maximum.
  EXPECT_TRUE(camp.IsTurretMaxLevel(static_cast<int>(levels.size())));
  // One flag per resource kind, gathered over all levels: a single level need not cost every kind,
  // but each kind must be used somewhere.
  std::vector<bool> paidWith(kResourcesTypeCount, false);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_FALSE(levels[i].Resources.empty()) << "level " << i << " has a price";
    // The id is used directly as the index, so committed prices must keep to ids below
    // kResourcesTypeCount.
    for (const ResourceAmount& line : levels[i].Resources) paidWith[line.ResourceId] = true;
    // Level 0 has no predecessor to compare with, and i - 1 would wrap around for an unsigned
    // zero.
    if (i == 0) continue;
    EXPECT_GT(levels[i].TurretShootingData.Damage, levels[i - 1].TurretShootingData.Damage) << "level " << i;
    // Damage must rise at each level, while reload may stay equal but never get longer.
    EXPECT_LE(levels[i].TurretShootingData.Reload, levels[i - 1].TurretShootingData.Reload) << "level " << i;
  }
  for (int kind = 0; kind < kResourcesTypeCount; ++kind)
    EXPECT_TRUE(paidWith[kind]) << "some turret level costs resource " << kind;
}

// One change to a committed file: the value at `pointer` set, or the field removed when unset.
struct BadCase {
  // Also becomes the test's name, so it must stay unique after spaces and punctuation turn into
  // underscores.
  const char* name;
  const char* file;
  // Must name a value present in the committed file; the test refuses a case that would add one.
  std::string pointer;
  // Unset means the field is erased. That differs from a JSON null, which would be written as the
  // value.
  std::optional<json> value;
  // Differs from `pointer` when a case replaces a whole array: the error then names the offending
  // element.
  std::string path;  // expected JSON path of the error
  std::string fragment;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

std::vector<BadCase> BadCases() {
  const std::string turret = "/Turrets/Parameters/3";
  // In the array cases the expected index is that of the first element breaking the rule: in 1,
  // 0.33, 0.66, 0 it is index 2, as 0.66 is not below 0.33, and in 0, 30, 20 it is index 2, as 20
  // is below 30. The value 1e39 is a valid double but exceeds the largest float, about 3.4e38.
  return {
      // GameConfig.
      {"negative distance", kGameConfig, "/UIShowingDistance", -0.5, "/UIShowingDistance", ">= 0"},
      {"minimal light above full light", kGameConfig, "/MinimalLightDiameter", 12, "/MinimalLightDiameter",
       "must not exceed LightDiameter"},
      {"light that never fades", kGameConfig, "/BaseLightDecreaseTime", 0, "/BaseLightDecreaseTime", "> 0"},
      {"missing restore time", kGameConfig, "/LightFullRestoreTime", std::nullopt, "/LightFullRestoreTime", "required"},
      {"negative respawn delay", kGameConfig, "/PlayerRespawnDelay", -1, "/PlayerRespawnDelay", ">= 0"},
      // CampsConfig: numbers.
      {"gate without health", kCampsConfig, "/BaseHealth", 0, "/BaseHealth", "> 0"},
      {"missing gate health", kCampsConfig, "/BaseHealth", std::nullopt, "/BaseHealth", "required"},
      {"negative lock time", kCampsConfig, "/LockHealthRestoreTime", -5, "/LockHealthRestoreTime", ">= 0"},
      {"negative max farm id", kCampsConfig, "/MaxFarmId", -1, "/MaxFarmId", ">= 0"},
      {"negative max turret id", kCampsConfig, "/MaxTurretId", -1, "/MaxTurretId", ">= 0"},
      {"negative farm workers", kCampsConfig, "/FarmLevelsParameters/1/WorkersAmount", -2,
       "/FarmLevelsParameters/1/WorkersAmount", ">= 0"},
      // Destruction stages.
      {"stages out of order", kCampsConfig, "/DestructionStagesPercents", json::array({1, 0.33, 0.66, 0}),
       "/DestructionStagesPercents/2", "strictly descending"},
      {"two equal stage bounds", kCampsConfig, "/DestructionStagesPercents", json::array({1, 0.5, 0.5}),
       "/DestructionStagesPercents/2", "strictly descending"},
      {"stage above full health", kCampsConfig, "/DestructionStagesPercents", json::array({1.5, 0}),
       "/DestructionStagesPercents/0", "[0, 1]"},
      // Safe zones.
      {"shrinking safe zone", kCampsConfig, "/SafeZonesParameters/2/Diameters", json::array({0, 30, 20}),
       "/SafeZonesParameters/2/Diameters/2", "may not shrink"},
      {"negative diameter", kCampsConfig, "/SafeZonesParameters/0/Diameters", json::array({-1, 16}),
       "/SafeZonesParameters/0/Diameters/0", ">= 0"},
      // Turret levels.
      {"negative resource type", kCampsConfig, turret + "/Resources/1/ResourceId", -1,
       turret + "/Resources/1/ResourceId", ">= 0"},
      {"gate that heals in endless time", kCampsConfig, "/BaseHealthRestoreTime", 1e39, "/BaseHealthRestoreTime",
       "out of range for a float"},
      {"missing gate restore time", kCampsConfig, "/BaseHealthRestoreTime", std::nullopt, "/BaseHealthRestoreTime",
       "required"},
      {"free price line", kCampsConfig, turret + "/Resources/2/Amount", 0, turret + "/Resources/2/Amount", "> 0"},
      {"resource priced twice", kCampsConfig, turret + "/Resources/2/ResourceId", 0, turret + "/Resources/2/ResourceId",
       "already priced at entry 0"},
      {"turret that never reloads", kCampsConfig, "/Turrets/Parameters/0/TurretShootingData/Reload", 0,
       "/Turrets/Parameters/0/TurretShootingData/Reload", "> 0"},
      {"negative damage", kCampsConfig, "/Turrets/Parameters/4/TurretShootingData/Damage", -5,
       "/Turrets/Parameters/4/TurretShootingData/Damage", ">= 0"},
      {"turret level without shooting", kCampsConfig, "/Turrets/Parameters/1/TurretShootingData", std::nullopt,
       "/Turrets/Parameters/1/TurretShootingData", "required"},
  };
}

class BadConfigTest : public ::testing::TestWithParam<BadCase> {};

// Alters one value of a committed document, writes it alone to a temporary root and loads it from
// there. As the rest of the document stays as committed, the error must come from that one change.
TEST_P(BadConfigTest, FailsAtLoadNamingFileAndPath) {
  const BadCase& c = GetParam();
  json document = ReadCommitted(c.file);
  const json::json_pointer pointer(c.pointer);
  // Without this check, operator[] below would create a missing path, and a mistyped pointer would
  // go unnoticed.
  ASSERT_TRUE(document.contains(pointer)) << "the case changes a value the committed file has: " << c.pointer;
  if (c.value)
    document[pointer] = *c.value;
  else
    document[pointer.parent_pointer()].erase(pointer.back());
  // The temporary root holds only this one file, so a carrier reference could not resolve and
  // might hide the expected error. The guard keeps the key from being added to a GameConfig.
  if (document.contains("CarrierTemplate")) document["CarrierTemplate"] = nullptr;  // another file

  testsupport::TempAssets assets;
  // Written under the committed relative path, because the error's file name is compared with it
  // below.
  assets.Write(c.file, document.dump(2));
  engine::Engine engine{{assets.Root()}};
  RegisterDefenceConfigContent(engine.Registry());
  try {
    (void)engine.Assets().Load(c.file);
    FAIL() << "loaded";
  } catch (const engine::content::ContentError& error) {
    // File, path and message are checked together, so an error raised for another reason does not
    // pass. Other exception types are not caught and fail the test as well.
    EXPECT_EQ(error.File(), c.file);
    EXPECT_EQ(error.JsonPath(), c.path);
    EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadConfigTest, ::testing::ValuesIn(BadCases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores: "light that
                           // never fades" becomes "light_that_never_fades". The cast is needed
                           // because isalnum is undefined for negative char values.
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Values whose meaning the rules define load as written: refused would be a camp the rules can play.
TEST(CampsConfigAccepts, ValuesTheRulesGiveAMeaning) {
  struct Case {
    const char* name;
    std::string pointer;
    json value;
  };
  const std::string price = "/Turrets/Parameters/3/Resources/0/ResourceId";
  for (const Case& c : std::vector<Case>{{"a gate that heals at once", "/BaseHealthRestoreTime", 0},
                                         {"a negative restore time", "/BaseHealthRestoreTime", -2.5},
                                         {"a safe zone whose Id is not its place", "/SafeZonesParameters/1/Id", 7},
                                         {"a turret priced in money", price, 3}}) {
    // All cases share one test, so the trace tells which of them a failure belongs to.
    SCOPED_TRACE(c.name);
    json camp = ReadCommitted(kCampsConfig);
    camp["CarrierTemplate"] = nullptr;  // the carrier's template is another file
    ASSERT_TRUE(camp.contains(json::json_pointer(c.pointer)));
    camp[json::json_pointer(c.pointer)] = c.value;
    testsupport::TempAssets assets;
    assets.Write(kCampsConfig, camp.dump());
    engine::Engine engine{{assets.Root()}};
    RegisterDefenceConfigContent(engine.Registry());
    // Stays null if the load throws. The loop then goes on to the next case instead of reading a
    // config that was never loaded.
    const CampsConfig* loaded = nullptr;
    EXPECT_NO_THROW(loaded = &engine.Assets().Load<CampsConfig>(kCampsConfig));
    if (!loaded) continue;
    // Covers both restore time cases. Exact comparison works because 0 and -2.5 are represented
    // exactly as floats.
    if (c.pointer == "/BaseHealthRestoreTime") {
      EXPECT_EQ(loaded->BaseHealthRestoreTime, c.value.get<float>());
    } else if (c.pointer == price) {
      // The indexes repeat those in `price` and must change with it. Id 3 is one past the listed
      // resources 0 to 2.
      EXPECT_EQ(loaded->Turrets.Parameters[3].Resources[0].ResourceId, 3);
    } else {
      // Takes whatever the branches above do not, so a case with a new pointer needs its own
      // branch.
      EXPECT_EQ(loaded->SafeZonesParameters[1].Id, 7);
    }
  }
}

// Three camps in one root differ only in CarrierTemplate: a valid template, no field at all, and
// an asset of the wrong kind.
TEST(CarrierTemplateTest, IsOptionalButMustBeATemplate) {
  testsupport::TempAssets assets;
  json camp = ReadCommitted(kCampsConfig);
  assets.Write("templates/carrier.json", R"({"objects": [{"id": "carrier"}]})");
  // Present so that the wrong reference below leads to an existing, valid asset; the load must
  // then fail on its kind and not on a missing file.
  assets.Write(kGameConfig, ReadCommitted(kGameConfig).dump());
  camp["CarrierTemplate"] = {{"asset", "templates/carrier.json"}};
  assets.Write("config/with_carrier.json", camp.dump());
  camp.erase("CarrierTemplate");
  assets.Write("config/without_carrier.json", camp.dump());
  camp["CarrierTemplate"] = {{"asset", kGameConfig}};
  assets.Write("config/wrong_carrier.json", camp.dump());

  engine::Engine engine{{assets.Root()}};
  RegisterDefenceConfigContent(engine.Registry());
  const auto& with = engine.Assets().Load<CampsConfig>("config/with_carrier.json");
  ASSERT_TRUE(with.CarrierTemplate);
  EXPECT_EQ(with.CarrierTemplate->Path(), "templates/carrier.json");
  EXPECT_FALSE(engine.Assets().Load<CampsConfig>("config/without_carrier.json").CarrierTemplate);
  try {
    (void)engine.Assets().Load("config/wrong_carrier.json");
    FAIL() << "a GameConfig taken for a template";
  } catch (const engine::content::ContentError& error) {
    // The error is placed at the referring field in the camp, not inside the GameConfig it points
    // to.
    EXPECT_EQ(error.JsonPath(), "/CarrierTemplate");
  }
}

}  // namespace
}  // namespace mh
