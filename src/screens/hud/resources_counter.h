#pragma once
// A row of resource counters (icon + number per resource type), made from a SimpleCounter
// template under a parent rect.
// - A counter is created on first use, one per resource id, in the order of first use; counter n
//   (from 0) stands n template heights below the template's own position (a column that grows
//   down from the top; a hidden counter keeps its place).
// - Its icon is the resource's `resourceIcon` from the resources configuration, tinted with the
//   row's icon colour for that id when one is authored (sprites the renderer does not know are
//   drawn as a plain rect of that colour).
// - SetCounter writes the amount as a plain decimal integer, wrapped in a rich-text colour tag
//   when the colour is not white, followed by the divider and the comparing amount unless that
//   is -1; the counter is shown when hide-on-zero is set and the amount is not 0, or when it is
//   not set and the amount is 0 or more, and hidden otherwise.
// - ToggleCounter for an id without a counter does nothing.
// - A template without a SimpleCounter on a root object is reported once per id and leaves that
//   id without a counter (the row keeps working for the others).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/color.h"

namespace engine {
class SceneObject;
class Transform;
namespace content {
class FieldReader;
class Template;
}  // namespace content
}  // namespace engine

namespace mh {

class ResourcesConfig;
class SimpleCounter;

struct ResourceIconColor {
  int resourceId = 0;
  engine::ui::Color color;
};

// Reads an optional list of {"resourceId": n, "color": [r, g, b(, a)]}.
void ReadResourceIconColors(engine::content::FieldReader& reader, std::string_view key,
                            std::vector<ResourceIconColor>& out);

// The counter's text for an amount, a colour, a comparing amount (-1: none) and its divider.
[[nodiscard]] std::string ResourceCounterText(int resourceAmount, engine::ui::Color resourceCounterColor,
                                              int comparingResourceAmount, std::string_view comparingResourceDivider);
// Whether the counter of that amount is shown.
[[nodiscard]] bool ResourceCounterShown(int resourceAmount, bool turnOffOnZero);

class ResourcesCounter {
 public:
  ResourcesCounter(engine::content::Template* counterTemplate, engine::Transform* parentTransform,
                   ResourcesConfig* resourcesConfig, std::vector<ResourceIconColor> iconColors = {});

  void SetCounter(int resourceId, int resourceAmount, engine::ui::Color resourceCounterColor,
                  int comparingResourceAmount, std::string_view comparingResourceDivider, bool turnOffOnZero);
  // The new counter, or null when the template has none.
  SimpleCounter* CreateCounter(int resourceId);
  void ToggleCounter(int resourceId, bool value);

  // The counter of an id, or null (none yet, or destroyed with its screen).
  [[nodiscard]] SimpleCounter* Find(int resourceId) const;
  // Ids with a counter, in the order of first use.
  [[nodiscard]] const std::vector<int>& Order() const { return _order; }

 private:
  std::map<int, engine::Ref<SimpleCounter>> _counters;
  std::vector<int> _order;
  engine::Ref<engine::content::Template> _counterTemplate;
  engine::Ref<engine::SceneObject> _parentObject;  // the parent transform's object, checked before each use
  engine::Ref<ResourcesConfig> _resourcesConfig;
  std::vector<ResourceIconColor> _iconColors;
};

}  // namespace mh
