// The loading bar of the real game scene: shown while a level loads, filling as it waits, full when
// the level is there, and gone once its hide has played; again for the next level.
#include <gtest/gtest.h>

#include <vector>

#include "frame/states/game_states.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "screens/levels/animated_level_loading_view.h"
#include "frame/states/level_components.h"
#include "support/game_scene.h"

namespace mh {
namespace {

class LevelLoadingGame : public ::testing::Test {
 protected:
  // One frame as the player sees it: is the bar up, how full, and is the level there.
  struct Seen {
    bool shown;
    float fill;
    bool spawned;
  };

  void SetUp() override {
    ASSERT_TRUE(game.Run());
    for (engine::SceneObject* object : game.engine.AllObjects())
      if (auto* found = object->GetComponent<AnimatedLevelLoadingView>()) view = found;
    ASSERT_NE(view, nullptr) << "the game scene has no loading view";
    slider = view->Owner().GetComponent<engine::ui::Slider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->fillImage.Get(), nullptr) << "the bar shows the slider's value";
  }

  // A level has spawned and is not being replaced.
  bool LevelThere() {
    engine::ecs::World& world = *game.Runner()->World();
    return !world.Filter<StreamedLevelAsset, AssetSpawnedTag>().Exc<CleanEntityTag>().End().Empty();
  }
  Seen Look() { return {view->Owner().ActiveInHierarchy(), slider->fillImage->FillAmount(), LevelThere()}; }
  // Frames until the level has spawned and the bar has gone again (at most `max`), seen one by one.
  std::vector<Seen> WatchLoad(int max = 120) {
    std::vector<Seen> frames{Look()};
    for (int i = 0; i < max && !(frames.back().spawned && !frames.back().shown); ++i) {
      game.Frames(1);
      frames.push_back(Look());
    }
    return frames;
  }
  static void ExpectAShownFillingBarThatGoesAfterTheSpawn(const std::vector<Seen>& frames) {
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(frames.back().spawned && !frames.back().shown) << "the load never ended with the bar gone";
    std::size_t spawnedAt = 0;
    while (!frames[spawnedAt].spawned) ++spawnedAt;
    ASSERT_GE(spawnedAt, 10u) << "a level takes at least 0.3 s";
    for (std::size_t i = 0; i < spawnedAt; ++i) {
      EXPECT_TRUE(frames[i].shown) << "frame " << i << ": the bar is up while the level loads";
      if (i > 0) {
        EXPECT_GE(frames[i].fill, frames[i - 1].fill) << "frame " << i;
      }
    }
    EXPECT_LT(frames.front().fill, 0.2f) << "it starts empty";
    EXPECT_FLOAT_EQ(frames[spawnedAt].fill, 1) << "full when the level is there";
    EXPECT_TRUE(frames[spawnedAt].shown) << "its hide plays before it goes";
    EXPECT_LE(frames.size() - spawnedAt, 30u) << "and goes soon after";
  }

  testsupport::GameScene game;
  AnimatedLevelLoadingView* view = nullptr;
  engine::ui::Slider* slider = nullptr;
};

TEST_F(LevelLoadingGame, TheBarShowsWhileTheFirstLevelLoadsAndGoesAfter) {
  ExpectAShownFillingBarThatGoesAfterTheSpawn(WatchLoad());
  game.Frames(60);
  EXPECT_FALSE(Look().shown) << "it stays away while the level is played";
}

TEST_F(LevelLoadingGame, TheNextLevelShowsTheBarAgain) {
  std::vector<Seen> first = WatchLoad();
  ASSERT_TRUE(first.back().spawned && !first.back().shown);
  StateFactory::CreateState<NextLevelState>(*game.Runner()->World());  // as the next-level button does
  game.Frames(1);
  ExpectAShownFillingBarThatGoesAfterTheSpawn(WatchLoad());
}

TEST_F(LevelLoadingGame, TheBarIsDrawnAboveTheScreensAndTheFadeAndTakesNoTouches) {
  const auto* canvas = view->Owner().GetComponent<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsRoot());
  for (engine::SceneObject* object : game.engine.AllObjects())
    if (const auto* other = object->GetComponent<engine::ui::Canvas>(); other && other != canvas && other->IsRoot()) {
      EXPECT_GT(canvas->sortingOrder, other->sortingOrder) << object->Name() << " is drawn above the loading bar";
    }
  EXPECT_FALSE(canvas->raycasterEnabled) << "a tap during the bar's hide reaches the start screen";
}

}  // namespace
}  // namespace mh
