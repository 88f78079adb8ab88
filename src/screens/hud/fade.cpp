/*
 * Animates one image's opacity with a single tween at a time. The fade calls go through Animate,
 * which ends the running tween, sets the start value and lets the new tween call Apply, where
 * opacity and touch blocking are changed together.
 */
#include "screens/hud/fade.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/image.h"

namespace mh {

void Fade::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_fade", _fade); }

void Fade::Install(IContainer& container) { container.Bind<Fade>(this); }

void Fade::Update() {
  // Kept above its siblings: whatever is added to the parent later is drawn below the overlay.
  engine::Transform* parent = GetTransform().Parent();
  if (parent && GetTransform().SiblingIndex() != static_cast<int>(parent->Children().size()) - 1)
    GetTransform().SetSiblingIndex(static_cast<int>(parent->Children().size()));
}

void Fade::SetFade(float value) {
  engine::ui::Image* image = _fade.Get();
  // The opacity is read before Animate ends the old tween. At 0.4 on the way to 1, finishing that
  // tween would leave 1, and Apply(from) puts 0.4 back.
  Animate(image ? image->color.a : 0, value, kSetFadeDuration);
}

void Fade::Apply(float alpha) {
  if (engine::ui::Image* image = _fade.Get()) {
    image->color.a = alpha;
    // Even a faint overlay blocks touches; only exactly 0 lets them through.
    image->raycastTarget = alpha != 0;
  }
}

void Fade::Animate(float from, float to, float duration) {
  if (_tween.IsActive()) _tween.Kill(true);  // the previous animation finishes first
  Apply(from);
  _tween = GetEngine()
               .Extension<engine::tween::TweenRunner>()
               .To([this] { return _fade ? _fade->color.a : 0.f; }, [this](float a) { Apply(a); }, to, duration)
               .SetOwner(this);
}

}  // namespace mh
