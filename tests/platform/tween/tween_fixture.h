#pragma once
// An engine for tween tests: an empty assets folder and frames of a fixed length.
#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/tween/tween_runner.h"
#include "support/temp_assets.h"

namespace tweentest {

class TweenTest : public ::testing::Test {
 protected:
  void Run(int frames, float dt = 1.f / 60) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  engine::tween::TweenRunner& Runner() { return engine.Extension<engine::tween::TweenRunner>(); }
  // A float tween on `value` through plain lambdas.
  engine::tween::TweenHandle FloatTo(float& value, float end, float duration) {
    return Runner().To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
};

}  // namespace tweentest
