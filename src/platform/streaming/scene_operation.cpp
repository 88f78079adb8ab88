/*
 * Advances a scene load or unload by one step per call and answers queries on its shared state. A
 * load reads one piece per call until the file is finished; the next call parses the text and
 * builds the scene. An unload completes in a single call. Errors, thrown or found, end in
 * SceneOperationState::Fail, which marks the operation done, so later calls return at once.
 */
#include "platform/streaming/scene_operation.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/streaming/address.h"
#include "platform/streaming/scene_operation_state.h"

namespace engine::streaming {

bool SceneOperation::IsDone() const { return !_state || _state->done; }
bool SceneOperation::Failed() const { return !_state || _state->failed; }
float SceneOperation::Progress() const { return _state ? _state->progress : 0.f; }
std::string SceneOperation::Error() const { return _state ? _state->error : "no scene operation"; }
std::string SceneOperation::SceneName() const { return _state ? _state->sceneName : std::string(); }

void SceneOperationState::Fail(std::string message) {
  done = true;
  failed = true;
  error = std::move(message);
  file = ChunkedFileRead();
  // The message was moved into `error`, so that is what gets logged.
  log::Error(error);
}

namespace {

void StepLoad(Engine& engine, SceneOperationState& op) {
  const std::string what = "Scene " + std::to_string(op.buildIndex) + " \"" + op.sceneName + "\" couldn't be loaded: ";
  if (!op.file.Finished()) {
    if (!op.file.IsOpen()) {
      ResolvedAddress resolved = ResolveAddress(op.scenePath);
      if (!resolved.Ok()) return op.Fail(what + op.scenePath + ": " + resolved.error);
      if (!op.file.Open(engine.Assets().Root() / resolved.path))
        return op.Fail(what + op.scenePath + ": " + op.file.Error());
    }
    // Rounded up so that three reads are enough: 100 bytes give pieces of 34, 34 and 32, where
    // rounding down to 33 would need a fourth.
    const std::size_t piece =
        (op.file.Size() + SceneOperationState::kReadPieces - 1) / SceneOperationState::kReadPieces;
    op.file.ReadSome(piece);
    if (op.file.Failed()) return op.Fail(what + op.scenePath + ": " + op.file.Error());
    op.progress = std::max(op.progress, SceneOperationState::kReadShare * op.file.Fraction());
    return;
  }
  // Parsed into the asset database, where LoadSceneNow finds it without reading the file again.
  (void)engine.Assets().ParseJson(op.scenePath, op.file.TakeText());
  // When this throws, `done` is still false and the catch in StepSceneOperation records the
  // failure.
  engine.LoadSceneNow(op.buildIndex, op.mode);
  op.progress = 1;
  op.done = true;
}

}  // namespace

void StepSceneOperation(Engine& engine, SceneOperationState& op) {
  if (op.done) return;
  try {
    if (op.kind == SceneOperationState::Kind::Load) {
      StepLoad(engine, op);
    } else {
      // A null scene has already gone, so the unload just completes.
      if (op.scene) engine.UnloadScene(*op.scene);
      op.scene = nullptr;
      op.progress = 1;
      op.done = true;
    }
  } catch (const std::exception& error) {
    op.Fail("Scene \"" + op.sceneName + "\" couldn't be " +
            (op.kind == SceneOperationState::Kind::Load ? "loaded" : "unloaded") + ": " + error.what());
  } catch (...) {
    op.Fail("Scene \"" + op.sceneName + "\": unknown error");
  }
}

}  // namespace engine::streaming
