// Streamed template loads: they return at once, read their file a chunk per frame, end with the
// template (or a failure kept on the handle while the frame goes on), share one load per address,
// and unload the template when the last handle is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/streaming/asset_streaming.h"
#include "streaming_assets.h"

namespace streamingtest {
namespace {

using engine::streaming::AssetStreaming;
using engine::streaming::LoadHandle;

// Requests template loads from the engine's AssetStreaming extension, runs frames and reads the
// handles between them. A load advances only while a frame runs, so a test can stop at a chosen
// point of it by picking the chunk size and the number of frames. A request is followed by frames,
// then by use of the result, then by Release, after which the handle names nothing. Several tests
// rewrite asset files between loads to tell a fresh read from a shared result.
class AssetStreamingTest : public StreamingTest {
 protected:
  AssetStreaming& Streaming() { return E().Extension<AssetStreaming>(); }

  // Runs frames until the handle is done (at most `limit`), noting the progress after each one.
  std::vector<float> RunUntilDone(const LoadHandle& handle, int limit = 50) {
    std::vector<float> progress;
    // The limit keeps a load that never finishes from hanging the test. A handle that is already
    // done runs no frame and gives an empty list.
    for (int i = 0; i < limit && !handle.IsDone(); ++i) {
      E().Frame(kFrame);
      progress.push_back(handle.Progress());
    }
    return progress;
  }
  static std::size_t Chunks(std::size_t size, std::size_t chunk) {
    // Rounds up, so a short last piece counts as a read: 100 bytes in pieces of 64 give 163 / 64 =
    // 2. The minimum of 1 is there because an empty file still takes one read to find its end.
    return std::max<std::size_t>(1, (size + chunk - 1) / chunk);
  }
};

TEST_F(AssetStreamingTest, AStreamedLoadReturnsAtOnceThenReadsAChunkAFrameAndEndsWithTheTemplate) {
  E().LoadSceneNow(0);
  const std::size_t size = FileSize("levels/level_01.json");
  // The + 1 makes up for the integer division. For 103 bytes, 103 / 4 = 25 would need a fifth read
  // for the last 3 bytes, while 26 needs four.
  const std::size_t chunk = size / 4 + 1;  // four pieces
  Streaming().SetChunkSize(chunk);

  // Taken before the request, so the difference from FrameCount() afterwards is the number of
  // frames the load took.
  const long requested = FrameCount();
  LoadHandle handle = Streaming().LoadTemplateAsync("levels/level_01.json");
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.IsDone());
  EXPECT_FALSE(handle.Failed());
  EXPECT_EQ(handle.Progress(), 0.f);
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_EQ(handle.Address(), "levels/level_01.json");
  EXPECT_EQ(Find("l1_camp"), nullptr) << "nothing is built by a load";

  std::vector<float> progress = RunUntilDone(handle);
  ASSERT_TRUE(handle.IsDone());
  ASSERT_FALSE(handle.Failed()) << handle.Error();
  // One frame per chunk, then one to parse and make the template.
  EXPECT_EQ(FrameCount() - requested, static_cast<long>(Chunks(size, chunk) + 1));
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress never goes back";
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
    EXPECT_GT(progress[i], 0.f);
    EXPECT_LT(progress[i], 1.f) << "not 1 before done";
  }
  // Four reads and one parsing frame give five values, so size() - 2 = 3 picks the one noted after
  // the last read. The remaining tenth is filled only by the frame that makes the template.
  EXPECT_NEAR(progress[progress.size() - 2], 0.9f, 1e-6f) << "the read part of the bar is full once read";
  EXPECT_EQ(progress.back(), 1.f);
  EXPECT_TRUE(handle.Error().empty());

  const engine::content::Template* templ = handle.Result();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->Path(), "levels/level_01.json");
  // Compares addresses, not contents: the streamed template must be the very object that a
  // synchronous Load of the same path returns, not a second copy.
  EXPECT_EQ(templ, &E().Assets().Load<engine::content::Template>("levels/level_01.json"))
      << "the database's shared instance";

  std::vector<engine::SceneObject*> roots = E().Instantiate(*templ);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->Name(), "l1_camp");
  EXPECT_EQ(roots[0]->GetScene(), E().ActiveScene());
  for (const char* child : {"l1_mine", "l1_turret", "l1_gate"}) {
    SCOPED_TRACE(child);
    engine::SceneObject* object = Find(child);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTransform().Parent(), &roots[0]->GetTransform());
    ASSERT_NE(object->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(object->GetComponent<Marker>()->label, child);
  }
}

TEST_F(AssetStreamingTest, ALevelOfAboutAHundredKilobytesTakesAFewFramesAtTheDefaultChunkSize) {
  std::vector<std::string> children;
  for (int i = 0; i < 900; ++i) children.push_back("big_" + std::to_string(i));
  assets.Write("levels/big.json", LevelJson("big", children));
  const std::size_t size = FileSize("levels/big.json");
  // The frame limits below rest on this size range, so the test stops here if the generated file
  // falls outside it.
  ASSERT_GT(size, 80u * 1024);
  ASSERT_LT(size, 140u * 1024);
  EXPECT_EQ(Streaming().ChunkSize(), AssetStreaming::kDefaultChunkSize);

  const long requested = FrameCount();
  LoadHandle handle = Streaming().LoadTemplateAsync("levels/big.json");
  RunUntilDone(handle);
  ASSERT_NE(handle.Result(), nullptr) << handle.Error();
  const long frames = FrameCount() - requested;
  EXPECT_EQ(frames, static_cast<long>(Chunks(size, AssetStreaming::kDefaultChunkSize) + 1));
  // One of these frames is the parse, so 3 to 6 frames mean 2 to 5 reads.
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(E().Instantiate(*handle.Result()).size(), 1u);
  EXPECT_NE(Find("big_899"), nullptr);
}

TEST_F(AssetStreamingTest, ABadLoadFailsWithItsErrorOnTheHandleWhileTheFrameGoesOn) {
  assets.Write("levels/not_json.json", R"({"objects": [ {"id": "a" )");
  assets.Write("levels/not_a_template.json", R"({"type": "Tuning", "speed": 3})");
  assets.Write("levels/objects_not_a_list.json", R"({"objects": {"id": "a"}})");
  assets.Write("levels/empty.json", "");
  assets.Write("outside.json", LevelJson("out", {}));  // in the assets folder; reached only by "levels/../"
  struct Case {
    const char* address;
    const char* fragment;
  };
  // The rows fail at different stages. Some addresses are refused by their form, one names no
  // file, and the rest are read in full and fail on their content. An empty address and an empty
  // file are separate cases with separate errors.
  const Case cases[] = {
      {"levels/missing.json", "no such file"},
      {"levels/../outside.json", "may not leave the assets folder"},
      {"/etc/hostname", "relative to the assets folder"},
      {"", "empty"},
      {"levels/not_json.json", "not valid JSON"},
      {"levels/empty.json", "not valid JSON"},
      {"levels/not_a_template.json", "not a template"},
      {"levels/objects_not_a_list.json", "expected an array"},
  };
  E().LoadSceneNow(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    engine::log::ScopedLogCapture capture;
    // Counted before the request, so that the comparison below shows the runner was still updated
    // after this load failed.
    const int updatesBefore = events.Count("runner", "Update");
    LoadHandle handle = Streaming().LoadTemplateAsync(c.address);
    EXPECT_NO_THROW(RunUntilDone(handle, 5));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(handle.Failed());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_NE(handle.Error().find(c.fragment), std::string::npos) << handle.Error();
    EXPECT_LT(handle.Progress(), 1.f) << "a failed load never shows a full bar";
    EXPECT_TRUE(capture.Contains(c.fragment, engine::log::Level::Error));
    // These frames run even if the load had already failed before any frame, when RunUntilDone
    // does nothing. They also give a repeated log line the chance to show up.
    RunFrames(2);
    EXPECT_EQ(capture.Count("Streamed load failed"), 1) << "logged once";
    EXPECT_GT(events.Count("runner", "Update"), updatesBefore) << "the frames went on";
    // A failed load still belongs to its handle until released, so Release returns true here as it
    // does for a finished one.
    EXPECT_TRUE(Streaming().Release(handle));
  }
  EXPECT_EQ(Streaming().PendingCount(), 0u);
}

TEST_F(AssetStreamingTest, TwoLoadsOfOneAddressShareTheWorkAndTheResult) {
  // Pieces this small keep the load unfinished after one frame, so the second request finds it
  // under way.
  Streaming().SetChunkSize(64);
  LoadHandle first = Streaming().LoadTemplateAsync("levels/level_01.json");
  RunFrames(1);
  // Another spelling of the same address joins the load under way.
  LoadHandle second = Streaming().LoadTemplateAsync("./levels/level_01");
  EXPECT_EQ(Streaming().PendingCount(), 1u);
  EXPECT_EQ(second.Progress(), first.Progress());
  // Above zero proves that the second handle joined the running load, since a load of its own
  // would start at 0.
  EXPECT_GT(second.Progress(), 0.f);
  // The handle gives back the spelling it was asked with, even though the load is shared under the
  // normal form.
  EXPECT_EQ(second.Address(), "./levels/level_01");

  RunUntilDone(first);
  EXPECT_TRUE(second.IsDone()) << "in the same frame";
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(second.Result(), first.Result());

  // A request after it finished is done at once, with the same template.
  LoadHandle third = Streaming().LoadTemplateAsync("levels/level_01.json");
  EXPECT_TRUE(third.IsDone());
  EXPECT_EQ(third.Result(), first.Result());

  // The template stays while any handle of the address lives.
  const engine::content::Template* shared = first.Result();
  // Each request counts as one holder. With two of the three released, the template must still be
  // there for the second.
  Streaming().Release(first);
  Streaming().Release(third);
  EXPECT_EQ(second.Result(), shared);
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(first.Result(), nullptr);

  // Released by its last holder, it is forgotten: a new load reads the file as it is now.
  Streaming().Release(second);
  assets.Write("levels/level_01.json", LevelJson("l1b", {"l1b_only"}));
  LoadHandle again = Streaming().LoadTemplateAsync("levels/level_01.json");
  // Being done at once, as the third request was, would mean that the old result had been kept.
  EXPECT_FALSE(again.IsDone());
  RunUntilDone(again);
  ASSERT_NE(again.Result(), nullptr) << again.Error();
  E().Instantiate(*again.Result());
  EXPECT_NE(Find("l1b_only"), nullptr);
  EXPECT_EQ(Find("l1_mine"), nullptr);
}

TEST_F(AssetStreamingTest, ReleaseThenLoadAgainWorksAndStaleHandlesAreHarmless) {
  LoadHandle handle = Streaming().LoadTemplateAsync("levels/level_02.json");
  RunUntilDone(handle);
  ASSERT_NE(handle.Result(), nullptr);
  // This Ref does not keep the template alive. It turns false when the template is unloaded, which
  // a raw pointer could not show.
  engine::Ref<const engine::content::Template> kept(handle.Result());
  // Copying a handle does not add a holder, unlike a second LoadTemplateAsync of the same address,
  // so one Release ends both copies.
  const LoadHandle copy = handle;

  EXPECT_TRUE(Streaming().Release(handle));
  EXPECT_FALSE(kept) << "the template was unloaded from the database";
  EXPECT_FALSE(Streaming().Release(handle)) << "twice is ignored";
  EXPECT_FALSE(Streaming().Release(copy)) << "copies are released with it";
  for (const LoadHandle* stale : std::vector<const LoadHandle*>{&handle, &copy}) {
    EXPECT_FALSE(stale->IsValid());
    // A stale handle reports done as well as failed, so a loop that waits for IsDone() ends
    // instead of waiting forever.
    EXPECT_TRUE(stale->IsDone());
    EXPECT_TRUE(stale->Failed());
    EXPECT_EQ(stale->Result(), nullptr);
    EXPECT_EQ(stale->Address(), "");
    EXPECT_FALSE(stale->Error().empty());
  }

  // The freed slot names the next load; the old handle still names nothing.
  LoadHandle next = Streaming().LoadTemplateAsync("levels/level_02.json");
  EXPECT_FALSE(next.IsDone()) << "a new load, not the released one";
  EXPECT_FALSE(handle.IsValid());
  EXPECT_FALSE(Streaming().Release(handle));
  EXPECT_TRUE(next.IsValid()) << "releasing the stale handle left the new one alone";
  RunUntilDone(next);
  ASSERT_NE(next.Result(), nullptr);
  EXPECT_EQ(E().Instantiate(*next.Result()).front()->Name(), "l2_camp");

  // A default handle names nothing either.
  LoadHandle none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(none.Failed());
  EXPECT_FALSE(Streaming().Release(none));
}

TEST_F(AssetStreamingTest, ALoadReleasedWhileUnderWayIsDropped) {
  Streaming().SetChunkSize(32);
  LoadHandle handle = Streaming().LoadTemplateAsync("levels/level_01.json");
  // Two frames read at most 64 bytes of the file, and the assertion below makes sure that this is
  // not all of it.
  RunFrames(2);
  ASSERT_FALSE(handle.IsDone());
  Streaming().Release(handle);
  EXPECT_EQ(Streaming().PendingCount(), 0u);
  // Gives a load that was not really dropped the frames to go on and reach the database before
  // that is checked.
  RunFrames(3);
  EXPECT_FALSE(E().Assets().Unload("levels/level_01.json")) << "it never reached the database";

  LoadHandle again = Streaming().LoadTemplateAsync("levels/level_01.json");
  EXPECT_EQ(again.Progress(), 0.f) << "starts from the beginning";
  RunUntilDone(again);
  EXPECT_NE(again.Result(), nullptr);
}

TEST_F(AssetStreamingTest, AFailedLoadIsNotSharedWithLaterRequests) {
  engine::log::ScopedLogCapture capture;
  LoadHandle failed = Streaming().LoadTemplateAsync("levels/level_03.json");
  RunUntilDone(failed);
  ASSERT_TRUE(failed.Failed());

  // The file is written only after the first load has failed. The failed handle is not released,
  // so the retry must start a load of its own rather than join that one.
  assets.Write("levels/level_03.json", LevelJson("l3", {}));
  LoadHandle retry = Streaming().LoadTemplateAsync("levels/level_03.json");
  RunUntilDone(retry);
  EXPECT_FALSE(retry.Failed()) << retry.Error();
  EXPECT_NE(retry.Result(), nullptr);
  EXPECT_TRUE(failed.Failed()) << "the first handle keeps its failure";
}

TEST_F(AssetStreamingTest, AHandleThatOutlivesItsEngineNamesNothing) {
  LoadHandle handle = Streaming().LoadTemplateAsync("levels/level_02.json");
  RunUntilDone(handle);
  ASSERT_TRUE(handle.IsValid());
  // Destroys the engine while the handle is still held. The handle must notice this by itself, as
  // nothing released it.
  engine.reset();
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_TRUE(handle.Failed());
}

}  // namespace
}  // namespace streamingtest
