// The identifier lists keep their order and values (menus and saves rely on both) and are built once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "defence/config/data_helpers.h"
#include "defence/config/resources_type.h"

namespace mh {
namespace {

// One expected entry, written out as literals so that a changed name or number in the code shows
// up as a failure.
struct Expected {
  std::string name;
  int value;
};

struct ListCase {
  const char* list;
  // A pointer to the getter rather than its result, so the test can call it twice and compare what
  // the calls return.
  const std::vector<NamedId>& (*get)();
  std::vector<Expected> entries;
};
// Test names show the case, not its bytes (stable from build to build).
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.list; }

class DataHelpersTest : public ::testing::TestWithParam<ListCase> {};

// Compares position by position, so a reordered list fails even if it holds the same entries. The
// size assertion comes first because both lists are read with the same index.
TEST_P(DataHelpersTest, ListsKeepTheirOrderAndValuesAndAreBuiltOnce) {
  const ListCase& c = GetParam();
  const std::vector<NamedId>& list = c.get();
  ASSERT_EQ(list.size(), c.entries.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Name, c.entries[i].name) << "entry " << i;
    EXPECT_EQ(list[i].Value, c.entries[i].value) << c.entries[i].name;
  }
  // `list` is a reference, so this compares the address from the first call with that of a second;
  // equal contents in a rebuilt list would not pass.
  EXPECT_EQ(&c.get(), &list) << "the same list on every use";
}

// The upgrade entries are deliberately not in numeric order (8, 7, 0, 9 and so on), so sorting
// them by value breaks the test. List names serve directly as test names and must stay free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Lists, DataHelpersTest,
                         ::testing::Values(ListCase{"ResourceTypes",
                                                    &DataHelpers::ResourceTypes,
                                                    {{"Iron", 0}, {"Gold", 1}, {"Crystal", 2}}},
                                           ListCase{"UpgradeTypes",
                                                    &DataHelpers::UpgradeTypes,
                                                    {{"PlayerLightDecreasingTimeUpgradeId", 8},
                                                     {"PlayerMovementSpeedUpgradeId", 7},
                                                     {"PlayerCapacityUpgradeId", 0},
                                                     {"PlayerMiningAttackUpgradeId", 9},
                                                     {"PlayerWeaponDamageUpgradeId", 10},
                                                     {"GateHealthIncreaseUpgradeId", 11},
                                                     {"GateHealthRestoreUpgradeId", 12}}},
                                           ListCase{"InteractiveZoneTypes",
                                                    &DataHelpers::InteractiveZoneTypes,
                                                    {{"UnlockableZone", 0}, {"UpgradeStoreZone", 1}}}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.list); });

// Ties the literals above to the enumeration: renumbering a resource, or adding one to the list
// without raising the count, fails here.
TEST(DataHelpersTest, ResourceListMatchesTheEnumeration) {
  const auto& list = DataHelpers::ResourceTypes();
  ASSERT_EQ(static_cast<int>(list.size()), kResourcesTypeCount);
  EXPECT_EQ(list[0].Value, static_cast<int>(ResourcesType::Iron));
  EXPECT_EQ(list[1].Value, static_cast<int>(ResourcesType::Gold));
  EXPECT_EQ(list[2].Value, static_cast<int>(ResourcesType::Crystal));
}

}  // namespace
}  // namespace mh
