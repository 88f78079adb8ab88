#pragma once
// The loading view of the level spawners: an animated panel with an optional progress slider.
// Showing plays the show state (unless already shown); hiding plays the hide state, whose clip
// calls Disable at its end to switch the panel off.
#include <string>

#include "platform/animation/animator.h"
#include "platform/ui/slider.h"
#include "screens/levels/level_loading_view.h"

namespace mh {

class AnimatedLevelLoadingView : public LevelLoadingView {
 public:
  AnimatedLevelLoadingView();
  void ReadFields(engine::content::FieldReader& reader) override;

  void Show() override;
  void Hide() override;
  void RecordProgress(float progress) override;
  void Disable();

  [[nodiscard]] bool Shown() const { return _shown; }

 private:
  engine::Ref<engine::animation::Animator> _animator;
  engine::Ref<engine::ui::Slider> _progress;
  bool _hasProgressView = false;
  std::string _showCode = "Show";
  std::string _hideCode = "Hide";
  bool _shown = true;
};

}  // namespace mh
