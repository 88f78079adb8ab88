/*
 * Drives the loading panel's animator, slider and active state. Hide just starts the hide
 * animation, so the panel stays active until Disable runs.
 */
#include "screens/levels/animated_level_loading_view.h"

#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"

namespace mh {

// The clip finds the method by this string, so both must change together.
AnimatedLevelLoadingView::AnimatedLevelLoadingView() { ExposeMethod("Disable", [this] { Disable(); }); }

void AnimatedLevelLoadingView::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_animator", _animator);
  reader.Reference("_progress", _progress);
  reader.Bool("_hasProgressView", _hasProgressView);
  reader.String("_showCode", _showCode);
  reader.String("_hideCode", _hideCode);
  reader.Bool("_shown", _shown);
}

void AnimatedLevelLoadingView::Show() {
  // Comes before the _shown test because _shown starts true by default: an inactive panel must
  // still appear, though without its show animation.
  Owner().SetActive(true);
  if (_hasProgressView && _progress) _progress->SetValue(0);
  if (_shown) return;
  if (_animator) _animator->Play(_showCode);
  _shown = true;
}

void AnimatedLevelLoadingView::Hide() {
  if (_animator) _animator->Play(_hideCode);
  _shown = false;
}

void AnimatedLevelLoadingView::RecordProgress(float progress) {
  if (_hasProgressView && _progress) _progress->SetValue(progress);
}

void AnimatedLevelLoadingView::Disable() { Owner().SetActive(false); }

}  // namespace mh
