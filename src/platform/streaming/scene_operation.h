#pragma once
// A scene load or unload spread over frames (Engine::LoadSceneAsync / UnloadSceneAsync).
// - A load reads the scene's file in three pieces, one a frame (progress about 0.3, 0.6, 0.9), and in
//   the frame after the last piece builds the scene's objects and is done: asked for in frame f,
//   its objects exist (awake and enabled) from the start of frame f+4. Until then the scene is
//   not among the loaded scenes.
// - An unload is done at the start of the next frame, when the scene's objects are destroyed and
//   the scene removed; a scene unloaded some other way meanwhile just completes it.
// - Operations advance at the start of a frame, right after the scene loads asked for with
//   LoadScene, before time advances and before any component runs.
// - A failure (unknown scene, unreadable or bad file) is logged, kept on the operation and never
//   thrown out of the frame.
// - A handle shares the operation's state: copies see the same operation, and it may outlive the
//   engine. An empty (default-made) operation reads as done and failed.
#include <memory>
#include <string>

namespace engine::streaming {

struct SceneOperationState;

class SceneOperation {
 public:
  SceneOperation() = default;
  explicit SceneOperation(std::shared_ptr<const SceneOperationState> state) : _state(std::move(state)) {}

  [[nodiscard]] bool IsValid() const { return _state != nullptr; }
  [[nodiscard]] bool IsDone() const;
  [[nodiscard]] bool Failed() const;
  // 0 at the request, only grows: up to 0.9 while a load reads, 1 once done without failing.
  [[nodiscard]] float Progress() const;
  [[nodiscard]] std::string Error() const;
  // The scene's name ("game"), as far as it is known.
  [[nodiscard]] std::string SceneName() const;

 private:
  std::shared_ptr<const SceneOperationState> _state;
};

}  // namespace engine::streaming
