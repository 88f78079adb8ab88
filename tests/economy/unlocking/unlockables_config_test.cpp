// The unlockables' configuration as content: the committed file, and the load errors of bad values.
#include "economy/unlocking/unlockables_config.h"

#include <gtest/gtest.h>

#include <ostream>

#include "economy/paying/unlocking_content.h"
#include "economy/upgrades/content_rejection.h"
#include "platform/scene/engine.h"

namespace mh {
namespace {

// Reads the real assets folder, so an edit to the committed file can fail this test. The content
// types are registered before the load, which needs them to read the file.
TEST(UnlockablesConfigContent, TheCommittedConfigurationPricesEveryZone) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR}};
  RegisterUnlockingContent(engine.Registry());
  const auto& config = engine.Assets().Load<UnlockablesConfig>("config/unlockables_config.json");
  EXPECT_GT(config.unlockStepDurationInSeconds, 0.f);
  // Stops here on an empty list, with which the loop below would pass without checking anything.
  ASSERT_FALSE(config.unlockableParameters.empty());
  for (const UnlockableParameters& p : config.unlockableParameters) {
    EXPECT_GT(p.unlockCost, 0) << p.unlockableId;
    // With slices rounded up, a cost of 2 in 3 steps would be paid after two slices of 1, leaving
    // the third nothing.
    EXPECT_GE(p.unlockCost, p.numberOfStepsToUnlock) << "every slice pays something";
    // Compares addresses, so `p` has to be a reference into the config; a copy would never match.
    EXPECT_EQ(config.Find(p.unlockableId), &p);
  }
  EXPECT_EQ(config.Find(1000), nullptr);
}

// An empty list gives -1 because 0 is a valid id. The largest id stands first here, so taking the
// last entry's id would fail.
TEST(UnlockablesConfigContent, TheLargestIdSizesTheSavedCosts) {
  UnlockablesConfig config;
  EXPECT_EQ(config.MaxUnlockableId(), -1);
  config.unlockableParameters = {{3, 10, 1}, {1, 10, 1}};
  EXPECT_EQ(config.MaxUnlockableId(), 3);
}

// One refused config: `fields` is JSON without the outer braces, `path` points to the bad value
// and `message` is a part of the expected error.
struct BadUnlockables {
  const char* fields;
  const char* path;
  const char* message;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const BadUnlockables& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.fields)); }

class UnlockablesConfigRejects : public ::testing::TestWithParam<BadUnlockables> {};

// The type comes first and the case's fields follow its comma, so `fields` must neither be empty
// nor start with a comma.
TEST_P(UnlockablesConfigRejects, NamingTheFileAndTheField) {
  testsupport_economy::ExpectContentRejected<UnlockablesConfig>(
      &RegisterUnlockingContent, std::string(R"({"type": "UnlockablesConfig", )") + GetParam().fields + "}",
      GetParam().path, GetParam().message);
}

// Each case breaks one rule, so the error can only be about that field. Ids run from 0 to 1023,
// and a duplicate is reported at its second entry, hence index 1 in the last path.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockablesConfigRejects,
    ::testing::Values(
        BadUnlockables{R"("unlockStepDurationInSeconds": -1)", "/unlockStepDurationInSeconds", ">= 0"},
        BadUnlockables{R"("unlockableParameters": [{"unlockableId": 0, "unlockCost": 5, "numberOfStepsToUnlock": -1}])",
                       "/unlockableParameters/0/numberOfStepsToUnlock", ">= 0"},
        BadUnlockables{R"("unlockableParameters": [{"unlockableId": 0, "unlockCost": -5, "numberOfStepsToUnlock": 1}])",
                       "/unlockableParameters/0/unlockCost", ">= 0"},
        BadUnlockables{R"("unlockableParameters": [{"unlockableId": -2, "numberOfStepsToUnlock": 1}])",
                       "/unlockableParameters/0/unlockableId", ">= 0"},
        BadUnlockables{R"("unlockableParameters": [{"unlockableId": 1000000000, "numberOfStepsToUnlock": 1}])",
                       "/unlockableParameters/0/unlockableId", "at most 1023"},
        BadUnlockables{R"("unlockableParameters": [{"unlockableId": 2, "numberOfStepsToUnlock": 1},
                                                  {"unlockableId": 2, "numberOfStepsToUnlock": 1}])",
                       "/unlockableParameters/1/unlockableId", "listed twice"}));

}  // namespace
}  // namespace mh
