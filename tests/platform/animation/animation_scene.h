#pragma once
// Shared set-up for the animation tests: an engine over a temporary assets folder with the
// animation content registered, small JSON builders for clips and controllers, and a component
// that counts the named methods animation events call on it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../support/temp_assets.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_content.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace animationtest {

using namespace engine;
using namespace engine::animation;

// Counts calls of the methods it exposes; `onCall` may act on a call (jump to a state...).
class MethodCounter : public Component {
 public:
  explicit MethodCounter(std::vector<std::string> methods) {
    for (const std::string& m : methods)
      ExposeMethod(m, [this, m] {
        ++calls[m];
        order.push_back(m);
        if (onCall) onCall(m);
      });
  }
  std::map<std::string, int> calls;
  std::vector<std::string> order;
  std::function<void(const std::string&)> onCall;
};

// A controller with one state "Idle" playing `clipPath`.
inline std::string SingleStateController(const std::string& clipPath) {
  return R"({"type": "AnimatorController", "states": [{"name": "Idle", "clip": {"asset": ")" + clipPath + R"("}}]})";
}

class AnimationScene {
 public:
  AnimationScene() : engine({assets.Root(), 1}) { RegisterAnimationContent(engine.Registry()); }

  // An object holding an Animator that plays the controller at `controllerPath`.
  Animator& MakeAnimated(const std::string& name, const std::string& controllerPath) {
    SceneObject& object = engine.CreateObject(name);
    Animator& animator = object.AddComponent<Animator>();
    animator.controller = &engine.Assets().Load<AnimatorController>(controllerPath);
    return animator;
  }
  // A child named `name` under `parent`.
  SceneObject& MakeChild(SceneObject& parent, const std::string& name) {
    SceneObject& child = engine.CreateObject(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine.Frame(dt);
  }

  testsupport::TempAssets assets;
  Engine engine;
};

}  // namespace animationtest
