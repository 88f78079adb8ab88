#pragma once
// The full-screen fade overlay. It binds itself into its container when installed, stays the last
// child of its parent (drawn above its siblings), and animates its image's opacity; it blocks
// touches while it is not fully clear.
#include "frame/containers/installers.h"
#include "platform/ui/image.h"
#include "platform/tween/tween_handle.h"

namespace mh {

class Fade : public AMonoInstaller {
 public:
  static constexpr float kSetFadeDuration = 0.5f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void Install(IContainer& container) override;

  void FadeIn(float duration) { Animate(0, 1, duration); }
  void FadeOut(float duration) { Animate(1, 0, duration); }
  // From the current opacity to `value` over 0.5 s.
  void SetFade(float value);

  [[nodiscard]] engine::ui::Image* TutorialFadeImage() const { return _fade.Get(); }
  // Content setter, for overlays made in code.
  void SetImage(engine::ui::Image& image) { _fade = &image; }

 protected:
  void Update() override;

 private:
  void Animate(float from, float to, float duration);
  void Apply(float alpha);

  engine::Ref<engine::ui::Image> _fade;
  engine::tween::TweenHandle _tween;
};

}  // namespace mh
