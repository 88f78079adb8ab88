#pragma once
// Names the animation types for content: "AnimationClip" and "AnimatorController" assets and the
// "Animator" component.
namespace engine::content {
class ContentRegistry;
}

namespace engine::animation {

void RegisterAnimationContent(content::ContentRegistry& registry);

}  // namespace engine::animation
