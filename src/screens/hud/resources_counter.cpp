/*
 * Keeps one counter widget per resource id, made from a template on first use and stacked in a
 * column. SetCounter finds or creates the widget, then gives it a text and a visibility worked out
 * by free functions that need no scene. Template, parent and config are held as references and
 * looked up again for each new counter, so they may be null or vanish in between.
 */
#include "screens/hud/resources_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "economy/resources/resources_config.h"
#include "platform/content/asset_database.h"
#include "platform/content/field_reader.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fields.h"
#include "screens/hud/simple_counter.h"

namespace mh {

namespace {

// Clamping first keeps the result to two hex digits. 0.5 gives 127.5, which rounds to 128, or 80
// in hex.
int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)); }

// Compares the squared distance, so a total difference below about 0.00001 counts as white. Alpha
// takes part: half-transparent white is not white.
bool IsWhite(engine::ui::Color c) {
  const float dr = c.r - 1, dg = c.g - 1, db = c.b - 1, da = c.a - 1;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void ReadResourceIconColors(engine::content::FieldReader& reader, std::string_view key,
                            std::vector<ResourceIconColor>& out) {
  // An absent key leaves the list alone, while a present one replaces it, even with an empty list.
  if (!reader.Has(key)) return;
  out.clear();
  reader.RecordList(key, [&out](std::size_t, engine::content::FieldReader& entry) {
    ResourceIconColor& icon = out.emplace_back();
    entry.Int("resourceId", icon.resourceId);
    engine::ui::ReadColor(entry, "color", icon.color);
  });
}

std::string ResourceCounterText(int resourceAmount, engine::ui::Color resourceCounterColor,
                                int comparingResourceAmount, std::string_view comparingResourceDivider) {
  std::string text = std::to_string(resourceAmount);
  // White adds no tag, so the number keeps the label's own colour. For 5 in opaque red compared
  // with 10 and "/", the result is "<color=#FF0000FF>5</color>/10".
  if (!IsWhite(resourceCounterColor)) {
    // Eight hex digits and the terminating null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", Byte(resourceCounterColor.r), Byte(resourceCounterColor.g),
                  Byte(resourceCounterColor.b), Byte(resourceCounterColor.a));
    text = std::string("<color=#") + hex + ">" + text + "</color>";
  }
  // -1 stands for no comparison, so comparing with 0 is still written. This part lies outside the
  // colour tag.
  if (comparingResourceAmount != -1) {
    text += comparingResourceDivider;
    text += std::to_string(comparingResourceAmount);
  }
  return text;
}

bool ResourceCounterShown(int resourceAmount, bool turnOffOnZero) {
  // With turnOffOnZero just 0 hides the counter; without it 0 is shown and negative amounts are
  // hidden.
  return turnOffOnZero ? resourceAmount != 0 : resourceAmount >= 0;
}

ResourcesCounter::ResourcesCounter(engine::content::Template* counterTemplate, engine::Transform* parentTransform,
                                   ResourcesConfig* resourcesConfig, std::vector<ResourceIconColor> iconColors)
    : _counterTemplate(counterTemplate),
      _parentObject(parentTransform ? &parentTransform->Object() : nullptr),
      _resourcesConfig(resourcesConfig),
      _iconColors(std::move(iconColors)) {}

// Null means either an id never set or one whose widget does not exist.
SimpleCounter* ResourcesCounter::Find(int resourceId) const {
  auto found = _counters.find(resourceId);
  return found == _counters.end() ? nullptr : found->second.Get();
}

void ResourcesCounter::SetCounter(int resourceId, int resourceAmount, engine::ui::Color resourceCounterColor,
                                  int comparingResourceAmount, std::string_view comparingResourceDivider,
                                  bool turnOffOnZero) {
  // Tests whether the id is known, not whether it has a widget: after a failed creation Find
  // returns null and the call ends without another attempt.
  SimpleCounter* counter = _counters.count(resourceId) ? Find(resourceId) : CreateCounter(resourceId);
  if (!counter) return;
  counter->SetCounter(
      ResourceCounterText(resourceAmount, resourceCounterColor, comparingResourceAmount, comparingResourceDivider));
  counter->Toggle(ResourceCounterShown(resourceAmount, turnOffOnZero));
}

SimpleCounter* ResourcesCounter::CreateCounter(int resourceId) {
  // Remembered even when it fails, so a bad template is reported once per id, not every frame.
  engine::Ref<SimpleCounter>& slot = _counters[resourceId];
  // A counter made again for the same id takes the id's place in the column.
  auto place = std::find(_order.begin(), _order.end(), resourceId);
  // Taken before push_back, which may invalidate `place`. For a new id it equals the number of ids
  // so far, which is the next free row.
  const auto index = static_cast<std::size_t>(place - _order.begin());
  if (place == _order.end()) _order.push_back(resourceId);
  engine::content::Template* templ = _counterTemplate.Get();
  engine::SceneObject* parent = _parentObject.Get();
  if (!templ || !parent) {
    engine::log::Error("ResourcesCounter: no counter template or parent for resource " + std::to_string(resourceId));
    return nullptr;
  }
  engine::Engine& engine = parent->GetEngine();
  std::vector<engine::SceneObject*> roots = engine.Instantiate(*templ, &parent->GetTransform());
  SimpleCounter* counter = nullptr;
  for (engine::SceneObject* root : roots)
    if ((counter = root->GetComponent<SimpleCounter>())) break;
  if (!counter) {
    engine::log::Error("ResourcesCounter: the template " + templ->Path() + " has no SimpleCounter on a root object");
    // The roots were already created under the parent, so they must be removed or they would stay
    // in the HUD without an owner.
    for (engine::SceneObject* root : roots) engine.Destroy(*root);
    return nullptr;
  }
  // y points up, so each row is moved down from the template's own position: with a sizeDelta.y of
  // 40, index 2 ends 80 units lower.
  if (auto* rect = counter->Owner().GetComponent<engine::ui::RectTransform>())
    rect->anchoredPosition.y -= static_cast<float>(index) * rect->sizeDelta.y;
  // Without a config, or parameters for this id, the icon from the template stays.
  if (const ResourcesConfig* config = _resourcesConfig.Get())
    if (const ResourceParameters* parameters = config->GetResourceParameters(resourceId))
      counter->SetIcon(parameters->resourceIcon);
  // There is no early exit, so when an id is listed twice the later colour is applied last.
  for (const ResourceIconColor& icon : _iconColors)
    if (icon.resourceId == resourceId) counter->SetIconColor(icon.color);
  // Filled only after every check has passed, so the failure paths above leave an empty slot.
  slot = counter;
  return counter;
}

void ResourcesCounter::ToggleCounter(int resourceId, bool value) {
  // Never creates a counter, so an unknown id is ignored. The next SetCounter decides the
  // visibility afresh from the amount.
  if (SimpleCounter* counter = Find(resourceId)) counter->Toggle(value);
}

}  // namespace mh
