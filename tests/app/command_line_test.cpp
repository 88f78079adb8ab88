/*
 * Checks the parser in-process on plain argument lists that leave out the program's name: a full
 * set of options, an empty list and a table of bad ones. A failed parse shows as a non-empty error
 * string, so the tests that read options assert an empty one first.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace mh::app {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  // The numbers differ from the defaults pinned in the next test, so a value parsed but never
  // stored would show: seed 7 against 1, size 100x200 against 540x960.
  ParseResult r = ParseCommandLine({"--headless", "--seconds", "2.5", "--fixed-dt", "0.02", "--save-dir", "/tmp/s",
                                    "--assets", "/tmp/a", "--seed", "7", "--state-out", "s.json", "--print-systems",
                                    "--start-scene", "1", "--size", "100x200"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.seconds.value(), 2.5);
  EXPECT_DOUBLE_EQ(r.options.fixedDt, 0.02);
  EXPECT_EQ(r.options.saveDir, "/tmp/s");
  EXPECT_EQ(r.options.assets, "/tmp/a");
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.stateOut, "s.json");
  EXPECT_TRUE(r.options.printSystems);
  EXPECT_EQ(r.options.startScene, 1);
  EXPECT_EQ(r.options.width, 100);
  EXPECT_EQ(r.options.height, 200);
}

TEST(CommandLine, DefaultsLeaveTheRunLengthToTheHost) {
  ParseResult r = ParseCommandLine({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.seconds.has_value());
  EXPECT_DOUBLE_EQ(r.options.fixedDt, 1.0 / 60.0);
  EXPECT_EQ(r.options.seed, 1u);
  EXPECT_EQ(r.options.startScene, 0);
  EXPECT_EQ(r.options.width, 540) << "portrait, as a phone";
  EXPECT_EQ(r.options.height, 960);
}

TEST(CommandLine, BadArgumentsAreReportedNotGuessed) {
  // Each entry must fail on its own. "0x10" is a width of 0 and a height of 10, not a hexadecimal
  // number.
  const std::vector<std::vector<std::string>> bad = {
      {"--seconds"},       {"--seconds", "abc"}, {"--seconds", "-1"}, {"--seconds", "nan"},
      {"--fixed-dt", "0"}, {"--seed", "-3"},     {"--seed", "1.5"},   {"--start-scene", "x"},
      {"--size", "100"},   {"--size", "0x10"},   {"--save-dir"},      {"--frobnicate"},
      // A frame time a float clock cannot add (the run would never end), and a folder as a script.
      {"--fixed-dt", "1e-300"}, {"--fixed-dt", "0.00001"}, {"--fixed-dt", "nan"}, {"--input", "/tmp"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_NE(ParseCommandLine(args).error, "");
  }
}

}  // namespace
}  // namespace mh::app
