// Pointer input through UiRoot to buttons: presses, clicks, interactable switches, and whether
// the UI keeps the touch from the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_scene.h"

namespace uitest {
namespace {

TEST(ButtonTest, ClicksOnlyOnAReleaseInsideAfterAPressInside) {
  struct Case {
    const char* name;
    Vec2 press, release;
    bool downFires, clickFires;
  };
  // The button covers (100, 100) .. (200, 200); a second one covers (300, 100) .. (400, 200).
  std::vector<Case> cases{
      {"press and release inside", {150, 150}, {120, 180}, true, true},
      {"release outside", {150, 150}, {250, 150}, true, false},
      {"release on the other button", {150, 150}, {350, 150}, true, false},
      {"press outside, release inside", {50, 50}, {150, 150}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
    int downs = 0, clicks = 0, otherDowns = 0, otherClicks = 0;
    Button& button = ui.ButtonAt("button", canvas, {{100, 100}, {100, 100}}, downs, clicks);
    ui.ButtonAt("other", canvas, {{300, 100}, {100, 100}}, otherDowns, otherClicks);

    ui.Root().PointerDown(c.press);
    EXPECT_EQ(downs, c.downFires ? 1 : 0);
    EXPECT_EQ(button.IsPressed(), c.downFires);
    EXPECT_EQ(clicks, 0);  // never on the press
    ui.Root().PointerMove(c.release);
    ui.Root().PointerUp(c.release);
    EXPECT_EQ(clicks, c.clickFires ? 1 : 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(otherDowns, 0);
    EXPECT_EQ(otherClicks, 0);
  }
}

TEST(ButtonTest, TheUiKeepsTheTouchesThatStartOnIt) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  int downs = 0, clicks = 0;
  ui.ButtonAt("button", canvas, {{100, 100}, {100, 100}}, downs, clicks);
  ui.ImageAt("panel", canvas, {{0, 500}, {540, 460}});  // an image, not a button

  struct Step {
    enum Kind { Down, Move, Up } kind;
    Vec2 at;
    bool consumed;
  };
  std::vector<Step> steps{
      // A drag that starts on the button stays the UI's even when it leaves.
      {Step::Down, {150, 150}, true}, {Step::Move, {400, 300}, true}, {Step::Up, {400, 300}, true},
      // A touch on open ground is the game's (the joystick), even when it ends on the button.
      {Step::Down, {400, 300}, false}, {Step::Move, {150, 150}, false}, {Step::Up, {150, 150}, false},
      // Any graphic taking raycasts keeps the touch, button or not.
      {Step::Down, {200, 700}, true}, {Step::Up, {200, 700}, true},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& s = steps[i];
    bool consumed = s.kind == Step::Down   ? ui.Root().PointerDown(s.at)
                    : s.kind == Step::Move ? ui.Root().PointerMove(s.at)
                                           : ui.Root().PointerUp(s.at);
    EXPECT_EQ(consumed, s.consumed);
    EXPECT_EQ(ui.Root().PointerCaptured(), s.consumed && s.kind != Step::Up);
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
}

TEST(ButtonTest, PressesOnChildGraphicsGoToTheNearestButtonAbove) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  int outerDowns = 0, outerClicks = 0, innerDowns = 0, innerClicks = 0;
  Button& outer = ui.ButtonAt("outer", canvas, {{0, 0}, {300, 300}}, outerDowns, outerClicks);
  Button& inner = ui.ButtonAt("inner", outer.Owner(), {{0, 0}, {100, 100}}, innerDowns, innerClicks);
  ui.ImageAt("icon", inner.Owner(), {{10, 10}, {20, 20}});
  ui.Element("caption", outer.Owner(), {{200, 200}, {50, 50}}).AddComponent<Text>().text = "Go";

  ui.Root().PointerDown({15, 15});  // the icon inside the inner button
  ui.Root().PointerUp({25, 25});
  EXPECT_EQ(innerDowns, 1);
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(outerClicks, 0);
  ui.Root().PointerDown({210, 210});  // the caption of the outer button
  ui.Root().PointerUp({210, 210});
  EXPECT_EQ(outerDowns, 1);
  EXPECT_EQ(outerClicks, 1);
  // A disabled button hands its presses up to the next enabled one.
  inner.SetEnabled(false);
  ui.Root().PointerDown({15, 15});
  ui.Root().PointerUp({15, 15});
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(outerClicks, 2);
}

TEST(ButtonTest, NonInteractableButtonsTakeTheTouchButFireNothing) {
  struct Case {
    const char* name;
    bool buttonInteractable, groupInteractable;
  };
  std::vector<Case> cases{{"button off", false, true}, {"group off", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
    SceneObject& panel = ui.Element("panel", canvas, {{0, 0}, {540, 960}});
    panel.AddComponent<CanvasGroup>().interactable = c.groupInteractable;
    int downs = 0, clicks = 0;
    Button& button = ui.ButtonAt("button", panel, {{100, 100}, {100, 100}}, downs, clicks);
    button.interactable = c.buttonInteractable;
    EXPECT_FALSE(button.IsInteractable());

    EXPECT_TRUE(ui.Root().PointerDown({150, 150}));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(ui.Root().PointerUp({150, 150}));
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
  }
}

TEST(ButtonTest, AButtonTurnedOffWhilePressedDoesNotClick) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  int downs = 0, clicks = 0;
  Button& button = ui.ButtonAt("button", canvas, {{100, 100}, {100, 100}}, downs, clicks);
  ui.Root().PointerDown({150, 150});
  button.interactable = false;
  ui.Root().PointerUp({150, 150});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
  // A listener may destroy its own button during the click.
  button.interactable = true;
  button.onClick.insert(button.onClick.begin(), [&] { ui.engine->DestroyImmediate(button.Owner()); });
  ui.Root().PointerDown({150, 150});
  ui.Root().PointerUp({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.HitName({150, 150}), "");
}

}  // namespace
}  // namespace uitest
