#pragma once
// What the engine keeps of a scene operation while it runs (not for game code), and the step that
// advances it once per frame.
#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/scene_fwd.h"
#include "platform/streaming/chunked_file.h"
#include "platform/streaming/scene_operation.h"

namespace engine::streaming {

struct SceneOperationState {
  enum class Kind { Load, Unload };
  static constexpr int kReadPieces = 3;
  static constexpr float kReadShare = 0.9f;

  Kind kind = Kind::Load;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::string sceneName;
  std::string scenePath;
  Scene* scene = nullptr;  // what an unload removes; the engine clears it when the scene goes first
  ChunkedFileRead file;
  float progress = 0;
  bool done = false;
  bool failed = false;
  std::string error;

  // Marks it done and failed, and logs the message.
  void Fail(std::string message);
};

// One frame of the operation; never throws.
void StepSceneOperation(Engine& engine, SceneOperationState& operation);

}  // namespace engine::streaming
