/*
 * Steps a real engine at 60 frames a second and reads each fade's progress from the overlay
 * image's alpha and raycastTarget. The fixture puts the image and the Fade on one child of a root
 * object and hands the image over before a test can start a fade. Fades then advance only as
 * frames run.
 */
#include <gtest/gtest.h>

#include "frame/containers/container.h"
#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "screens/hud/fade.h"
#include "support/temp_assets.h"

namespace mh::fade_test {

constexpr float kFrame = 1.f / 60.f;

class FadeTest : public ::testing::Test {
 protected:
  FadeTest() {
    overlay.GetTransform().SetParent(&root.GetTransform(), false);
    image = &overlay.AddComponent<engine::ui::Image>();
    fade = &overlay.AddComponent<Fade>();
    fade->SetImage(*image);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  // Declaration order matters: the engine needs the assets folder, and both objects are created
  // from the engine.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::SceneObject& root = engine.CreateObject("ui");
  engine::SceneObject& overlay = engine.CreateObject("fade");
  engine::ui::Image* image = nullptr;
  Fade* fade = nullptr;
};

TEST_F(FadeTest, InstallingBindsItIntoTheContainer) {
  Container container;
  fade->Install(container);
  EXPECT_EQ(&container.Component<Fade>(), fade);
}

TEST_F(FadeTest, FadesAnimateTheOverlayAndBlockTouchesUntilClear) {
  fade->FadeOut(0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_TRUE(image->raycastTarget);
  // 15 frames are 0.25 s, half of the fade; 30 more pass its end.
  Frames(15);
  EXPECT_GT(image->color.a, 0);
  EXPECT_LT(image->color.a, 1);
  Frames(30);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FALSE(image->raycastTarget) << "a clear overlay lets touches through";

  fade->SetFade(0.5f);
  Frames(40);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_TRUE(image->raycastTarget);
}

TEST_F(FadeTest, ANewFadeFinishesThePreviousFirst) {
  fade->FadeIn(10);
  Frames(2);
  // Two frames into a 10 s fade, the new one must replace it: 0.1 s is 6 frames, so 12 suffice.
  fade->FadeOut(0.1f);
  Frames(12);
  EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(FadeTest, ItStaysTheLastChildOfItsParent) {
  engine::SceneObject& later = engine.CreateObject("panel");
  later.GetTransform().SetParent(&root.GetTransform(), false);
  ASSERT_EQ(overlay.GetTransform().SiblingIndex(), 0);
  // The order is restored by running a frame, not when the sibling is added.
  Frames(1);
  EXPECT_EQ(overlay.GetTransform().SiblingIndex(), 1);
}

}  // namespace mh::fade_test
