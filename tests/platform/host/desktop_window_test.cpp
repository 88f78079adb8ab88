// The desktop window's input, on SDL's offscreen video driver (no display needed): mouse and
// touch reach the primary pointer in y-up pixels, a touch is never also taken as the mouse, and
// losing the focus is reported.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/native/desktop_window.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;

class DesktopWindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!window.Open(engine, {540, 960, "test"})) GTEST_SKIP() << "no offscreen GL here: " << window.Error();
    unsetenv("SDL_VIDEODRIVER");
  }
  // Queues an event without delivering it; the window sees it at the next PollEvents. Motion and
  // button data are separate members of the SDL_Event union, so the one matching the type has to
  // be filled.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    SDL_PushEvent(&e);
  }
  // Finger positions are fractions of the window from 0 to 1, with y pointing down, not pixels.
  void Finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    SDL_PushEvent(&e);
  }
  input::PointerInput& Pointer() { return engine.Extension<input::PointerInput>(); }

  // The order of these members matters: the engine is built from the assets' root, and destruction
  // runs backwards, so the window goes before the engine and the engine before its assets.
  testsupport::TempAssets assets;
  Engine engine{{assets.Root(), 1}};
  host::DesktopWindow window;
};

TEST_F(DesktopWindowInput, TheScreenIsTheDrawableSize) {
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  ui::Vec2 screen = engine.Extension<ui::UiRoot>().ScreenSize();
  EXPECT_EQ(screen.x, static_cast<float>(w));
  EXPECT_EQ(screen.y, static_cast<float>(h));
}

TEST_F(DesktopWindowInput, TheMouseIsThePointerWithYUp) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  ASSERT_TRUE(window.PollEvents());
  EXPECT_TRUE(Pointer().Held());
  EXPECT_FLOAT_EQ(Pointer().Position().x, 100);
  // SDL counts y from the top, so 200 becomes 960 - 200 = 760.
  EXPECT_FLOAT_EQ(Pointer().Position().y, 760);
  Mouse(SDL_MOUSEMOTION, 150, 900);
  window.PollEvents();
  EXPECT_FLOAT_EQ(Pointer().Position().y, 60);
  Mouse(SDL_MOUSEBUTTONUP, 150, 900);
  window.PollEvents();
  EXPECT_FALSE(Pointer().Held());
  Mouse(SDL_MOUSEMOTION, 10, 10);
  window.PollEvents();
  // The button is up, so the move to 10 is ignored and the last held position, 150, stays.
  EXPECT_FLOAT_EQ(Pointer().Position().x, 150) << "moves without a press are not the pointer's";
}

TEST_F(DesktopWindowInput, TheFirstFingerIsThePointerAndTouchMouseEventsAreSkipped) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                // a second finger
  window.PollEvents();
  EXPECT_TRUE(Pointer().Held());
  // The fractions are scaled to pixels and y is flipped: 0.5 * 540 = 270 and 960 - 0.25 * 960 =
  // 720. Had the mouse copy or the second finger been taken, the position would differ.
  EXPECT_FLOAT_EQ(Pointer().Position().x, 270);
  EXPECT_FLOAT_EQ(Pointer().Position().y, 720);
  Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  window.PollEvents();
  EXPECT_TRUE(Pointer().Held()) << "only the first finger lifts the pointer";
  // Motion and lift arrive in one poll and are handled in order, so the pointer ends released at
  // 960 - 0.5 * 960 = 480.
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  window.PollEvents();
  EXPECT_FALSE(Pointer().Held());
  EXPECT_FLOAT_EQ(Pointer().Position().y, 480);
}

TEST_F(DesktopWindowInput, LosingTheFocusIsReportedAndClosingEndsTheLoop) {
  int lost = 0;
  window.onFocusLost = [&] { ++lost; };
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  // Losing the focus calls the callback but keeps the loop going; PollEvents returns false only
  // once the quit event comes.
  EXPECT_TRUE(window.PollEvents());
  EXPECT_EQ(lost, 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window.PollEvents());
}

}  // namespace
