#pragma once
// Content names of the UI components.
namespace engine::content {
class ContentRegistry;
}

namespace engine::ui {

// Registers "Canvas", "RectTransform", "Text", "Image", "Slider", "Button" and "CanvasGroup".
void RegisterUiContent(content::ContentRegistry& registry);

}  // namespace engine::ui
