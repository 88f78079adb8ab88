#pragma once
// Plays the real game scene the way a thumb does: a tap on the start screen, then the on-screen
// joystick held in the lower half of the screen and dragged towards where the player should go
// (screen up walks +z, right walks +x). Walks follow the level's walkable grid from corner to
// corner, so they go round the camp's buildings as a player would.
#include <gtest/gtest.h>

#include <vector>

#include "economy/resources/interactor_tags.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/input/pointer_input.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/transform.h"
#include "support/game_scene.h"

namespace testsupport {

class JoystickPilot {
 public:
  explicit JoystickPilot(GameScene& game) : _game(game) {}

  // Runs the game until its level's player stands on the start screen, then taps it; false when
  // the game never got to play.
  bool StartPlaying() {
    if (!_game.Run()) return false;
    engine::ecs::World& world = World();
    auto& players = world.Filter<mh::PlayerInteractorTag, mh::Navigation, mh::SceneView>().End();
    for (int i = 0; i < 240 && players.Empty(); ++i) _game.Frames(1);
    if (players.Empty()) return false;
    _player = players.First();
    _game.Frames(30);  // the start screen is up
    Pointer().Down({270, 480});
    _game.Frames(2);
    Pointer().Up({270, 480});
    auto& playing = world.Filter<mh::GamePlayState>().End();
    for (int i = 0; i < 30 && playing.Empty(); ++i) _game.Frames(1);
    return !playing.Empty();
  }

  [[nodiscard]] engine::ecs::World& World() { return *_game.Runner()->World(); }
  [[nodiscard]] engine::ecs::Entity Player() const { return _player; }
  [[nodiscard]] engine::Vec3 Position() { return World().Get<mh::SceneView>(_player).SceneTransform->Position(); }
  [[nodiscard]] const engine::navigation::NavGrid& Grid() {
    return _game.engine.Extension<engine::navigation::NavigationWorld>().Grid();
  }

  // Holds the joystick fully towards `direction` (its x and z) for `frames` frames, then lets go.
  void Push(engine::Vec3 direction, int frames) {
    for (int i = 0; i < frames; ++i) {
      Hold(direction);
      _game.Frames(1);
    }
    Release();
  }

  // Walks the grid's path to `to` (or as near as the ground lets it) and lets go there; true
  // when the player got within 10 cm of `to`.
  bool WalkTo(engine::Vec3 to, int maxFrames = 60 * 30) {
    std::vector<engine::Vec3> corners;
    (void)Grid().FindPath(Position(), to, corners);
    std::size_t next = 1;
    for (int frame = 0; frame < maxFrames; ++frame) {
      const engine::Vec3 at = Position();
      while (next < corners.size() && Flat(corners[next] - at).Length() < kReached) ++next;
      if (next >= corners.size()) break;
      Hold(corners[next] - at);
      _game.Frames(1);
    }
    Release();
    _game.Frames(1);
    return Flat(to - Position()).Length() < kReached;
  }

  void Release() {
    if (!_held) return;
    Pointer().Up(_centre);
    _held = false;
  }

 private:
  static constexpr float kReached = 0.1f;  // a frame's walk is about 8 cm

  static engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

  engine::input::PointerInput& Pointer() { return _game.engine.Extension<engine::input::PointerInput>(); }

  // The drag of a full push is the joystick's radius (128 px); its input is the drag over it.
  void Hold(engine::Vec3 direction) {
    const engine::Vec3 d = Flat(direction).Normalized();
    if (!_held) {  // the joystick takes its centre from the press, a frame before the drag
      Pointer().Down(_centre);
      _game.Frames(1);
      _held = true;
    }
    Pointer().Move({_centre.x + d.x * 128.f, _centre.y + d.z * 128.f});
  }

  GameScene& _game;
  engine::ecs::Entity _player = engine::ecs::Entity::Null();
  engine::ui::Vec2 _centre{270, 160};  // the lower half of the portrait screen
  bool _held = false;
};

}  // namespace testsupport
