/*
 * Presents wave progress as a text and a slider that callers drive through setters.
 * SetWavePanelState sets the bar's range, colour and starting value at once, while
 * UpdateWaveSlider begins a short run that Update advances with the engine's frame time. Init
 * publishes the panel on a new entity, through which systems can find it.
 */
#include "defence/waves/wave_panel_ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "defence/waves/wave_components.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fields.h"

namespace mh {
namespace {

engine::tween::TweenRunner& Tweens() { return engine::Engine::Instance().Extension<engine::tween::TweenRunner>(); }

// ShownText returns a reference, so its fallback must be a string that outlives the call.
const std::string kNoText;

}  // namespace

void WavePanelUI::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_slider", _slider);
  reader.Reference("_waveText", _waveText);
  reader.Reference("_fillingImage", _fillingImage);
  engine::ui::ReadColor(reader, "_timerColor", _timerColor);
  engine::ui::ReadColor(reader, "_remainedEnemiesColor", _remainedEnemiesColor);
}

void WavePanelUI::Init(engine::ecs::World& world, engine::ecs::Entity) {
  world.Add<WavePanelView>(world.NewEntity()).View = this;
}

const std::string& WavePanelUI::ShownText() const { return _waveText ? _waveText->text : kNoText; }

float WavePanelUI::SliderMax() const { return _slider ? _slider->maxValue : 0.f; }

void WavePanelUI::SetWave(int currentWave, int maxWave) {
  SetCustomText("WAVE " + std::to_string(currentWave) + "/" + std::to_string(maxWave));
}

void WavePanelUI::SetCustomText(const std::string& text) {
  // This comes before the comparison, so setting even an unchanged text ends a running shake.
  _shake.Kill(true);
  if (!_waveText || _waveText->text == text) return;
  _shake = engine::tween::ShakeScale(Tweens(), _waveText->GetTransform(), {0.5f, 0.5f, 0.5f}, 0.3f, 7, 90);
  _shake.SetOwner(engine::Ref<engine::Object>(this));
  _waveText->text = text;
}

void WavePanelUI::SetWavePanelState(float maxSliderValue, WavePanelUIState state) {
  if (!_slider) return;
  // Dropping the current run keeps Update from pulling the bar towards a target of the previous
  // state.
  _sliding = false;
  _slider->maxValue = maxSliderValue;
  // Countdown and boss bars start full and the spawning bar starts empty: a maximum of 5 gives 5,
  // 5 and 0.
  switch (state) {
    case WavePanelUIState::WaveStartTimer:
      if (_fillingImage) _fillingImage->color = _timerColor;
      _sliderTarget = maxSliderValue;
      break;
    case WavePanelUIState::EnemiesSpawnTimer:
      if (_fillingImage) _fillingImage->color = _remainedEnemiesColor;
      _sliderTarget = 0;
      break;
    case WavePanelUIState::BossHealth:
      if (_fillingImage) _fillingImage->color = _remainedEnemiesColor;
      _sliderTarget = maxSliderValue;
      break;
  }
  _slider->SetValue(_sliderTarget);
}

// Jumps an unfinished run to its end. If a run from 3 to 5 is halfway when 6 arrives, the bar goes
// to 5 and the new run covers 5 to 6.
void WavePanelUI::FinishSlider() {
  if (_sliding && _slider) _slider->SetValue(_sliderTarget);
  _sliding = false;
}

void WavePanelUI::UpdateWaveSlider(float value) {
  FinishSlider();
  if (!_slider || std::fabs(_slider->Value() - value) <= std::numeric_limits<float>::epsilon()) return;
  _sliderTarget = value;
  _slideFrom = _slider->Value();
  _slideTime = 0;
  _sliding = true;
}

void WavePanelUI::Update() {
  if (!_sliding || !_slider) return;
  _slideTime += engine::Engine::Instance().GetTime().deltaTime;
  // After 0.05 s t is 0.25 and the eased value 0.4375, so a run from 10 to 6 stands at 8.25. The
  // cap at 1 keeps a long frame from overshooting.
  const float t = std::min(1.f, _slideTime / kSliderTime);
  // The tweens' default ease.
  const float eased = engine::tween::Evaluate(engine::tween::Ease::OutQuad, t);
  _slider->SetValue(_slideFrom + (_sliderTarget - _slideFrom) * eased);
  if (t >= 1) _sliding = false;
}

void WavePanelUI::OnDestroy() { _shake.Kill(false); }

}  // namespace mh
