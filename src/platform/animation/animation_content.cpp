/*
 * Ties the type names used in content to the C++ classes that load them, so a name changed here no
 * longer matches content already written with it.
 */
#include "platform/animation/animation_content.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/registry.h"

namespace engine::animation {

void RegisterAnimationContent(content::ContentRegistry& registry) {
  registry.RegisterAsset<AnimationClip>("AnimationClip");
  registry.RegisterAsset<AnimatorController>("AnimatorController");
  registry.RegisterComponent<Animator>("Animator");
}

}  // namespace engine::animation
