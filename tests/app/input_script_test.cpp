/*
 * Tests the scripted pointer input from text to touch. FromText parses one JSON event per line,
 * and DeliverUntil passes the events due by a given time to the engine's PointerInput, scaled and
 * flipped to its screen. Frames are stepped by hand between deliveries, because a press is
 * reported per frame. Malformed text must throw a ContentError that locates the bad line.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "platform/content/content_error.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"
#include "support/temp_assets.h"

namespace mh::app {
namespace {

TEST(InputScript, ConvertsTopLeftScriptPixelsToThePointerAndDeliversInTime) {
  testsupport::TempAssets assets;
  engine::Engine engine({assets.Root(), 1});
  // Twice the script's 540 x 960 both ways, so (540, 960) must arrive as x = 2 * 540 = 1080 and y
  // = 1920 - 2 * 960 = 0.
  engine.Extension<engine::ui::UiRoot>().SetScreenSize({1080, 1920});
  InputScript script = InputScript::FromText(
      "{\"t\": 0.5, \"type\": \"up\", \"x\": 540, \"y\": 960}\n\n{\"t\": 0.1, \"type\": \"down\", \"x\": 0, \"y\": 0}\n",
      "tap.jsonl");
  auto& pointer = engine.Extension<engine::input::PointerInput>();

  // The earliest event is at 0.1, so nothing is due yet.
  script.DeliverUntil(engine, 0.05);
  EXPECT_FALSE(pointer.Held());
  script.DeliverUntil(engine, 0.2);
  ASSERT_TRUE(pointer.Held()) << "events run in time order, whatever the file order";
  EXPECT_FLOAT_EQ(pointer.Position().x, 0);
  EXPECT_FLOAT_EQ(pointer.Position().y, 1920) << "the top of the screen is the largest y";
  engine.Frame(1.f / 60.f);
  EXPECT_TRUE(pointer.PressedThisFrame()) << "an event fed between frames belongs to the next frame";
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(pointer.PressedThisFrame());
  script.DeliverUntil(engine, 1);
  EXPECT_FALSE(pointer.Held());
  EXPECT_FLOAT_EQ(pointer.Position().x, 1080);
  EXPECT_FLOAT_EQ(pointer.Position().y, 0);
}

TEST(InputScript, BadLinesNameTheFileAndTheLine) {
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"not json", "line 1"},
      {"{\"t\": 1, \"type\": \"tap\", \"x\": 1, \"y\": 1}", "line 1"},
      {"{\"t\": 1, \"type\": \"down\", \"x\": 1}", "line 1"},
      {"\n{\"t\": -1, \"type\": \"down\", \"x\": 1, \"y\": 1}", "line 2"},
      {"{\"t\": 1, \"type\": \"down\", \"x\": 1, \"y\": 1, \"z\": 0}", "line 1"},
  };
  for (const auto& [text, where] : bad) {
    SCOPED_TRACE(text);
    try {
      (void)InputScript::FromText(text, "in.jsonl");
      ADD_FAILURE() << "accepted";
    } catch (const engine::content::ContentError& error) {
      EXPECT_EQ(error.File(), "in.jsonl");
      EXPECT_EQ(error.JsonPath(), where);
    }
  }
}

}  // namespace
}  // namespace mh::app
