// Scene loads and unloads spread over frames: a load reports progress for a few frames and
// builds its objects only when it completes, an additive one keeping the scenes there were; an
// unload removes its scene when it completes; unknown scenes and bad files fail the operation
// and leave the loaded scenes as they were, while the frames go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/streaming/scene_operation.h"
#include "platform/streaming/scene_operation_state.h"
#include "streaming_assets.h"

namespace streamingtest {
namespace {

using engine::LoadSceneMode;
using engine::streaming::SceneOperation;
using Lines = std::vector<std::string>;

// Starts scene loads and unloads as SceneOperation objects, runs an exact number of frames and
// compares the engine's scene list, objects and recorded events before and after completion. A
// load takes one frame for each read piece and one more that builds the scene, which is the sum
// here; an unload takes a single frame. Until its last frame an operation leaves the loaded scenes
// untouched, so a failure has nothing to undo. Ref objects watch scene objects across their
// destruction.
constexpr int kLoadFrames = engine::streaming::SceneOperationState::kReadPieces + 1;

class SceneOperationTest : public StreamingTest {};

TEST_F(SceneOperationTest, AnAdditiveLoadBuildsItsObjectsOnlyWhenItCompletesAndKeepsTheFirstScene) {
  engine::Scene& game = E().LoadSceneNow(0);
  RunFrames(1);
  const long requested = FrameCount();
  SceneOperation op = E().LoadSceneAsync("arena", LoadSceneMode::Additive);
  EXPECT_TRUE(op.IsValid());
  EXPECT_FALSE(op.IsDone());
  EXPECT_FALSE(op.Failed());
  EXPECT_EQ(op.Progress(), 0.f);
  EXPECT_EQ(op.SceneName(), "arena");

  std::vector<float> progress;
  // The checks run before each frame, so the last round looks at the state just before the
  // completing frame. The limit of 20 ends the loop if the load never finishes.
  while (!op.IsDone() && FrameCount() - requested < 20) {
    EXPECT_EQ(Find("arena_gate"), nullptr) << "frame " << FrameCount();
    EXPECT_EQ(E().GetSceneByName("arena"), nullptr);
    EXPECT_EQ(E().SceneCount(), 1);
    RunFrames(1);
    progress.push_back(op.Progress());
  }
  ASSERT_TRUE(op.IsDone());
  EXPECT_FALSE(op.Failed()) << op.Error();
  EXPECT_EQ(FrameCount() - requested, kLoadFrames);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
    EXPECT_GT(progress[i], 0.f);
    EXPECT_LE(progress[i], 0.9f) << "at most 0.9 while loading";
  }
  // The value before last comes from the frame of the last read piece. Only the building frame is
  // then left, and it takes the bar from 0.9 to 1.
  EXPECT_NEAR(progress[progress.size() - 2], 0.9f, 1e-6f);
  EXPECT_EQ(progress.back(), 1.f);

  // Built at the start of the completing frame: they woke and updated in it.
  EXPECT_EQ(events.FirstFrame("arena_gate", "Awake"), FrameCount());
  EXPECT_EQ(events.FirstFrame("arena_tower", "Update"), FrameCount());
  engine::Scene* arena = E().GetSceneByName("arena");
  ASSERT_NE(arena, nullptr);
  EXPECT_TRUE(arena->IsLoaded());
  EXPECT_EQ(arena->BuildIndex(), 1);
  // Only top-level objects are listed. The tower is missing because it is a child of the gate, as
  // the next check shows.
  EXPECT_EQ(RootNames(*arena), (Lines{"arena_gate", "arena_spawn"}));
  EXPECT_EQ(Find("arena_tower")->GetTransform().Parent(), &Find("arena_gate")->GetTransform());
  EXPECT_EQ(Find("arena_gate")->GetScene(), arena);

  EXPECT_EQ(SceneNames(), (Lines{"game", "arena"}));
  EXPECT_EQ(E().SceneCount(), 2);
  EXPECT_EQ(E().GetSceneAt(0), &game);
  EXPECT_EQ(E().GetSceneAt(1), arena);
  // An index past the end or below zero gives null, so callers can probe without checking
  // SceneCount() first.
  EXPECT_EQ(E().GetSceneAt(2), nullptr);
  EXPECT_EQ(E().GetSceneAt(-1), nullptr);
  EXPECT_EQ(E().GetSceneByName("game"), &game);
  EXPECT_EQ(E().GetSceneByName("DontDestroyOnLoad"), nullptr) << "the survivor scene is not a loaded scene";
  EXPECT_EQ(E().ActiveScene(), &game) << "an additive load leaves the active scene";
  EXPECT_NE(Find("runner"), nullptr);
  EXPECT_EQ(events.Count("runner", "OnDestroy"), 0);

  E().SetActiveScene(*arena);
  EXPECT_EQ(E().ActiveScene(), arena);
}

TEST_F(SceneOperationTest, AnUnloadRemovesTheSceneAndItsObjectsWhenItCompletes) {
  engine::Scene& game = E().LoadSceneNow(0);
  SceneOperation load = E().LoadSceneAsync(1, LoadSceneMode::Additive);
  RunFrames(kLoadFrames);
  ASSERT_TRUE(load.IsDone());
  engine::Scene* arena = E().GetSceneByName("arena");
  ASSERT_NE(arena, nullptr);
  // The Refs turn false once their objects are destroyed, so they can be tested after the unload,
  // when raw pointers would dangle.
  engine::Ref<engine::SceneObject> gate(Find("arena_gate")), tower(Find("arena_tower"));

  SceneOperation unload = E().UnloadSceneAsync(*arena);
  EXPECT_FALSE(unload.IsDone());
  EXPECT_EQ(unload.Progress(), 0.f);
  EXPECT_EQ(unload.SceneName(), "arena");
  // A second request for a scene already being unloaded must not queue another removal. It
  // finishes together with the first and also counts as a success.
  SceneOperation again = E().UnloadSceneAsync(*arena);
  EXPECT_TRUE(gate) << "not before it completes";
  EXPECT_EQ(E().GetSceneByName("arena"), arena);

  // An unload reads no file, so one frame completes it, against kLoadFrames for a load.
  RunFrames(1);
  EXPECT_TRUE(unload.IsDone());
  EXPECT_FALSE(unload.Failed()) << unload.Error();
  EXPECT_EQ(unload.Progress(), 1.f);
  EXPECT_TRUE(again.IsDone()) << "asking twice gives the same operation";
  EXPECT_FALSE(again.Failed());
  EXPECT_FALSE(gate);
  EXPECT_FALSE(tower);
  EXPECT_EQ(events.FirstFrame("arena_gate", "OnDestroy"), FrameCount());
  EXPECT_EQ(E().GetSceneByName("arena"), nullptr);
  EXPECT_EQ(SceneNames(), Lines{"game"});
  EXPECT_EQ(E().ActiveScene(), &game);
  EXPECT_NE(Find("runner"), nullptr);

  // Loaded again, the scene comes back whole.
  SceneOperation reload = E().LoadSceneAsync("scenes/arena.json", LoadSceneMode::Additive);
  RunFrames(kLoadFrames);
  EXPECT_TRUE(reload.IsDone());
  EXPECT_NE(E().GetSceneByName("arena"), nullptr);
  EXPECT_NE(Find("arena_tower"), nullptr);
}

TEST_F(SceneOperationTest, ASceneUnloadedAnotherWayMeanwhileStillCompletesTheUnload) {
  E().LoadSceneNow(0);
  engine::Scene& arena = E().LoadSceneNow(1, LoadSceneMode::Additive);
  SceneOperation unload = E().UnloadSceneAsync(arena);
  // The pending operation now has no scene left to remove. It still succeeds, because what it was
  // asked for already holds. The arena reference must not be used from here on.
  E().UnloadScene(arena);
  // Loaded again at once (likely at the same address): the pending unload must not take it.
  E().LoadSceneNow(1, LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_TRUE(unload.IsDone());
  EXPECT_FALSE(unload.Failed());
  EXPECT_EQ(SceneNames(), (Lines{"game", "arena"}));
  EXPECT_NE(Find("arena_tower"), nullptr);
}

TEST_F(SceneOperationTest, UnknownScenesFailAtOnceAndChangeNothing) {
  E().LoadSceneNow(0);
  struct Case {
    SceneOperation op;
    const char* fragment;
  };
  // Must exist before the requests below, as these errors are logged while the requests are made
  // and no frame runs before the checks.
  engine::log::ScopedLogCapture capture;
  std::vector<Case> cases;
  cases.push_back({E().LoadSceneAsync("nowhere", LoadSceneMode::Additive), "\"nowhere\""});
  // A Single load would replace the loaded scenes, so a refused one must leave "game" in place,
  // which the last line of the test confirms.
  cases.push_back({E().LoadSceneAsync("", LoadSceneMode::Single), "not in the build settings"});
  cases.push_back({E().LoadSceneAsync(7, LoadSceneMode::Additive), "build index 7"});
  cases.push_back({E().LoadSceneAsync(-1, LoadSceneMode::Single), "build index -1"});
  // The survivor scene is refused because it does not count among the loaded scenes.
  cases.push_back({E().UnloadSceneAsync(E().SurvivorScene()), "not a loaded scene"});
  cases.push_back({SceneOperation(), "no scene operation"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    EXPECT_TRUE(c.op.IsDone());
    EXPECT_TRUE(c.op.Failed());
    EXPECT_LT(c.op.Progress(), 1.f);
    EXPECT_NE(c.op.Error().find(c.fragment), std::string::npos) << c.op.Error();
    // The default-made operation was never asked of an engine, so it carries an error text but has
    // no log line to look for.
    if (c.op.IsValid()) {
      EXPECT_TRUE(capture.Contains(c.fragment, engine::log::Level::Error));
    }
  }
  const int updates = events.Count("runner", "Update");
  EXPECT_NO_THROW(RunFrames(kLoadFrames));
  // Exact rather than "more than": the runner must get one Update in each frame, with none skipped
  // because of the failed operations.
  EXPECT_EQ(events.Count("runner", "Update"), updates + kLoadFrames);
  EXPECT_EQ(SceneNames(), Lines{"game"});
}

TEST_F(SceneOperationTest, ABadSceneFileFailsTheLoadWhenItCompletesAndLeavesTheOtherScenes) {
  E().LoadSceneNow(0);
  engine::log::ScopedLogCapture capture;
  SceneOperation op = E().LoadSceneAsync("broken", LoadSceneMode::Additive);
  // The file can be read, so the fault appears only when the scene is built. That is why every
  // load frame is run before looking, unlike the missing file below, which fails after one.
  EXPECT_NO_THROW(RunFrames(kLoadFrames));
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(op.Failed());
  EXPECT_NE(op.Error().find("Phantom"), std::string::npos) << op.Error();
  EXPECT_TRUE(capture.Contains("Phantom", engine::log::Level::Error));
  EXPECT_EQ(SceneNames(), Lines{"game"});
  EXPECT_EQ(Find("ruin"), nullptr) << "nothing of it is left behind";
  // Objects made before the fault was met must not only be gone but must never have woken.
  EXPECT_EQ(events.Count("ruin", "Awake"), 0);

  // A scene file that went missing fails in the first frame.
  std::filesystem::remove(assets.Root() / "scenes/arena.json");
  SceneOperation missing = E().LoadSceneAsync("arena", LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_TRUE(missing.Failed());
  EXPECT_NE(missing.Error().find("no such file"), std::string::npos) << missing.Error();
  RunFrames(2);
  EXPECT_NE(Find("runner"), nullptr);
}

TEST_F(SceneOperationTest, ASingleLoadReplacesTheScenesButKeepsTheSurvivorsWhenItCompletes) {
  E().LoadSceneNow(0);
  engine::Ref<engine::SceneObject> runner(Find("runner")), keeper(Find("keeper"));
  // No mode is given, and the checks below show that the default is to replace the loaded scenes.
  SceneOperation op = E().LoadSceneAsync("arena");
  // Stops one frame short, with the pieces read and only the building left, to show that reading
  // alone removes nothing.
  RunFrames(kLoadFrames - 1);
  EXPECT_TRUE(runner) << "the old scene stays until the load completes";
  EXPECT_EQ(SceneNames(), Lines{"game"});
  RunFrames(1);
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(runner);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(SceneNames(), Lines{"arena"});
  ASSERT_NE(E().ActiveScene(), nullptr);
  EXPECT_EQ(E().ActiveScene()->Name(), "arena");
}

TEST_F(SceneOperationTest, OperationsAskedForInOneFrameAdvanceTogetherFromTheNext) {
  E().LoadSceneNow(0);
  SceneOperation arena = E().LoadSceneAsync("arena", LoadSceneMode::Additive);
  SceneOperation game = E().LoadSceneAsync("game", LoadSceneMode::Additive);
  // Two loads finish within the frames of one, so they run side by side and not one after the
  // other.
  RunFrames(kLoadFrames);
  EXPECT_TRUE(arena.IsDone());
  EXPECT_TRUE(game.IsDone());
  // A scene that is already loaded can be loaded again additively. It becomes a second entry with
  // the same name, and a lookup by name then returns the earlier one.
  EXPECT_EQ(SceneNames(), (Lines{"game", "arena", "game"})) << "in the order they were asked for";
  EXPECT_EQ(E().GetSceneByName("game"), E().GetSceneAt(0)) << "the first of that name";
}

}  // namespace
}  // namespace streamingtest
