#pragma once
// Loading a configuration that its content checks refuse: the text is written as "u.json" in a
// throw-away assets folder, and the load must fail with an error naming the file, the field's path
// and the message.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/content_error.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh::testsupport_economy {

template <class Config>
void ExpectContentRejected(void (*registerContent)(engine::content::ContentRegistry&), const std::string& text,
                           const char* path, const char* message) {
  testsupport::TempAssets assets;
  assets.WriteScenes(1);
  assets.Write("u.json", text);
  engine::Engine engine{{assets.Root().string()}};
  registerContent(engine.Registry());
  try {
    engine.Assets().Load<Config>("u.json");
    FAIL() << "loaded";
  } catch (const engine::content::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("u.json"), std::string::npos) << what;
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find(message), std::string::npos) << what;
  }
}

}  // namespace mh::testsupport_economy
