#include "defence/waves/wave_panel_ui.h"

#include <cmath>
#include <limits>

#include "defence/waves/wave_components.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fields.h"

namespace mh {
namespace {

engine::tween::TweenRunner& Tweens() { return engine::Engine::Instance().Extension<engine::tween::TweenRunner>(); }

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
  _shake.Kill(true);
  if (!_waveText || _waveText->text == text) return;
  _shake = engine::tween::ShakeScale(Tweens(), _waveText->GetTransform(), {0.5f, 0.5f, 0.5f}, 0.3f, 7, 90);
  _shake.SetOwner(engine::Ref<engine::Object>(this));
  _waveText->text = text;
}

void WavePanelUI::SetWavePanelState(float maxSliderValue, WavePanelUIState state) {
  if (!_slider) return;
  _sliderTween.Kill(false);
  _slider->maxValue = maxSliderValue;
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

void WavePanelUI::UpdateWaveSlider(float value) {
  _sliderTween.Kill(true);
  if (!_slider || std::fabs(_slider->Value() - value) <= std::numeric_limits<float>::epsilon()) return;
  _sliderTarget = value;
  engine::Ref<engine::ui::Slider> slider = _slider;
  _sliderTween = Tweens().To([slider] { return slider ? slider->Value() : 0.f; },
                             [slider](float v) {
                               if (slider) slider->SetValue(v);
                             },
                             value, kSliderTime);
  _sliderTween.SetOwner(engine::Ref<engine::Object>(this));
}

void WavePanelUI::OnDestroy() {
  _sliderTween.Kill(false);
  _shake.Kill(false);
}

}  // namespace mh
