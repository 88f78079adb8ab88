// Every parameterised test names its case readably. Without a printer, GoogleTest shows a case
// as its raw bytes, pointers included: a new name in every build, which breaks ctest's timing
// history and --rerun-failed. Give the parameter type a PrintTo.
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestNames, EveryParameterPrintsAsItsValueNotItsBytes) {
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  int parameterised = 0;
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      if (!test.value_param()) continue;
      ++parameterised;
      const std::string shown = test.value_param();
      EXPECT_EQ(shown.find("-byte object <"), std::string::npos)
          << suite.name() << "." << test.name() << " shows its parameter as " << shown;
    }
  }
  EXPECT_GT(parameterised, 0) << "no parameterised test was found to check";
}

}  // namespace
