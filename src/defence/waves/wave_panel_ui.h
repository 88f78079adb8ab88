#pragma once
// The HUD's wave panel: "WAVE {0}/{1}" (or "BOSS") over a bar that shows the countdown, the
// spawning progress or the boss's health. A changed text shakes in scale; the bar moves to a new
// value in 0.2 s (animated by the panel itself, as it is asked every frame: no tween is made per
// frame). The bar's fill takes the timer look during a countdown and the enemies' look
// while a wave spawns or a boss lives.
#include <string>

#include "platform/ui/color.h"
#include "screens/ui_core/ui_entity.h"
#include "platform/core/object.h"
#include "platform/tween/tween_handle.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace mh {

enum class WavePanelUIState : int { WaveStartTimer = 0, EnemiesSpawnTimer = 1, BossHealth = 2 };

class WavePanelUI : public AUIEntity {
 public:
  static constexpr float kSliderTime = 0.2f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;

  void SetWave(int currentWave, int maxWave);
  void SetCustomText(const std::string& text);
  void SetWavePanelState(float maxSliderValue, WavePanelUIState state);
  void UpdateWaveSlider(float value);

  [[nodiscard]] const std::string& ShownText() const;
  [[nodiscard]] float SliderTarget() const { return _sliderTarget; }
  [[nodiscard]] float SliderMax() const;

  engine::Ref<engine::ui::Slider> _slider;
  engine::Ref<engine::ui::Text> _waveText;
  engine::Ref<engine::ui::Image> _fillingImage;
  engine::ui::Color _timerColor;
  engine::ui::Color _remainedEnemiesColor;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void FinishSlider();

  engine::tween::TweenHandle _shake;
  float _sliderTarget = 0.f;
  // The slider's run to _sliderTarget: from where it started and how long it has run.
  bool _sliding = false;
  float _slideFrom = 0.f;
  float _slideTime = 0.f;
};

}  // namespace mh
