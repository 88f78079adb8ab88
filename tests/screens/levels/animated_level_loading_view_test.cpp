/*
 * Builds an inactive loading view from a template and walks it through one show, progress and hide
 * cycle. Show activates the object and resets the slider, RecordProgress writes to the slider, and
 * Hide just clears the shown flag; the object goes inactive when Disable is called.
 */
#include <gtest/gtest.h>

#include "composition/game_content.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/ui/slider.h"
#include "screens/levels/animated_level_loading_view.h"
#include "support/temp_assets.h"

namespace mh::loading_view_test {

TEST(AnimatedLevelLoadingView, ShowsResetsAndReportsProgressThenSwitchesOffAtTheEndOfItsHide) {
  testsupport::TempAssets assets;
  // The progress reference points at the Slider on the same object, so the slider read below is
  // the one the view writes to.
  assets.Write("ui/loading.json", R"({"objects": [{"id": "view", "active": false, "components": [
    {"type": "Slider"},
    {"type": "AnimatedLevelLoadingView", "_progress": {"ref": "view/Slider"}, "_hasProgressView": true,
     "_shown": false}]}]})");
  engine::Engine engine({assets.Root(), 1});
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine::SceneObject& object =
      *engine.Instantiate(engine.Assets().Load<engine::content::Template>("ui/loading.json")).front();
  auto* view = object.GetComponent<AnimatedLevelLoadingView>();
  auto* slider = object.GetComponent<engine::ui::Slider>();
  ASSERT_NE(view, nullptr);
  // A value other than 0 makes the reset in Show() visible.
  slider->SetValue(0.8f);

  view->Show();
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_TRUE(view->Shown());
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  view->RecordProgress(0.4f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
  view->Hide();
  EXPECT_FALSE(view->Shown());
  EXPECT_TRUE(object.ActiveSelf()) << "the hide animation switches it off at its end";
  // No frames run here, so the test calls the method by name in place of the animation.
  EXPECT_TRUE(view->CallMethod("Disable")) << "the animation event's method";
  EXPECT_FALSE(object.ActiveSelf());
}

}  // namespace mh::loading_view_test
