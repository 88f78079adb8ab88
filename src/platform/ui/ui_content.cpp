/*
 * Ties UI component classes to the names that content uses for them, in one pass over the given
 * registry. The names are separate strings, so renaming a class does not change the content
 * format, but editing a string does.
 */
#include "platform/ui/ui_content.h"

#include "platform/content/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine::ui {

void RegisterUiContent(content::ContentRegistry& registry) {
  registry.RegisterComponent<Canvas>("Canvas");
  registry.RegisterComponent<RectTransform>("RectTransform");
  registry.RegisterComponent<Text>("Text");
  registry.RegisterComponent<Image>("Image");
  registry.RegisterComponent<Slider>("Slider");
  registry.RegisterComponent<Button>("Button");
  registry.RegisterComponent<CanvasGroup>("CanvasGroup");
}

}  // namespace engine::ui
