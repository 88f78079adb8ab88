/*
 * Walks the canvas hierarchies to list graphics for drawing and to find the one under a point, and
 * turns pointer events into button presses. Both walks start at root canvases and reach nested
 * ones through the tree, in opposite orders, so they must be changed together. A press stores the
 * capture flag and the held button; the release reads and clears them.
 */
#include "platform/ui/ui_root.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/component_scan.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace engine::ui {
namespace {

// The top-most graphic hit in the subtree of `t`, walking it in reverse draw order.
Graphic* HitIn(const Transform& t, Vec2 screenPoint, const Canvas& root) {
  const SceneObject& object = t.Object();
  if (!object.ActiveSelf()) return nullptr;
  // The root was already tested by Raycast. A nested canvas that is switched off takes its whole
  // subtree out of hit testing.
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas != &root)
    if (!canvas->Enabled() || !canvas->raycasterEnabled) return nullptr;
  if (FindComponent<CanvasGroup>(object, [](const CanvasGroup& g) { return g.Enabled() && !g.blocksRaycasts; }))
    return nullptr;
  const auto& children = t.Children();
  // Children come before the object's own graphics because they are drawn over them. The parent's
  // rect is not tested first, so a child lying outside it can still be hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Graphic* hit = HitIn(**it, screenPoint, root)) return hit;
  return FindComponentFromLast<Graphic>(object, [screenPoint](const Graphic& g) {
    return g.Enabled() && g.raycastTarget && g.ScreenRect().Contains(screenPoint);
  });
}

// Parents are appended before their children, so later entries cover earlier ones. An inactive
// object or a disabled nested canvas drops everything below it.
void DrawIn(const Transform& t, const Canvas& root, std::vector<Graphic*>& out) {
  const SceneObject& object = t.Object();
  if (!object.ActiveSelf()) return;
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas != &root && !canvas->Enabled()) return;
  FindComponent<Graphic>(object, [&out](Graphic& g) {
    if (g.Enabled()) out.push_back(&g);
    return false;  // visit every graphic
  });
  for (const Transform* child : t.Children()) DrawIn(*child, root, out);
}

// The press handlers of the nearest object at or above the hit graphic that has a handler or a
// button; held weakly, since a handler may destroy objects.
std::vector<Ref<Component>> PressHandlers(Graphic* hit) {
  std::vector<Ref<Component>> out;
  if (!hit) return out;
  for (const Transform* t = &hit->GetTransform(); t && out.empty(); t = t->Parent()) {
    const SceneObject& object = t->Object();
    for (const auto& c : object.Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<IPointerDownHandler*>(c.get()))
        out.emplace_back(c.get());
    // An enabled button ends the climb even without handlers of its own, so a handler on a panel
    // behind the button does not hear its press.
    if (FindComponent<Button>(object, [](const Button& b) { return b.IsActiveAndEnabled(); })) break;
  }
  return out;
}

}  // namespace

void UiRoot::CollectDrawList(std::vector<Graphic*>& out) const {
  out.clear();
  // `_order` is scratch shared with Raycast and is rebuilt on each call, so a changed sortingOrder
  // counts at once.
  _order.clear();
  for (Canvas* canvas : _canvases)
    if (canvas->IsRoot()) _order.push_back(canvas);
  std::stable_sort(_order.begin(), _order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const Canvas* canvas : _order) DrawIn(canvas->GetTransform(), *canvas, out);
}

void UiRoot::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiRoot::Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }

Graphic* UiRoot::Raycast(Vec2 screenPoint) const {
  _order.clear();
  // Going backwards before a stable descending sort gives the exact reverse of the draw order:
  // A(0), B(0), C(1), enabled in that order, draw as A, B, C and are tested as C, B, A.
  for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it)
    if ((*it)->IsRoot() && (*it)->TakesTouches()) _order.push_back(*it);
  std::stable_sort(_order.begin(), _order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (const Canvas* canvas : _order)
    if (Graphic* hit = HitIn(canvas->GetTransform(), screenPoint, *canvas)) return hit;
  return nullptr;
}

Button* UiRoot::ButtonFor(Graphic* hit) {
  if (!hit) return nullptr;
  for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
    if (Button* button = FindComponent<Button>(t->Object(), [](const Button& b) { return b.IsActiveAndEnabled(); }))
      return button;
  return nullptr;
}

bool UiRoot::PointerDown(Vec2 screenPoint) {
  // A new press drops a button still held from an earlier one, without a click.
  if (Button* held = _pressed.Get()) held->_pressed = false;
  _pressed = nullptr;
  Graphic* hit = Raycast(screenPoint);
  _captured = hit != nullptr;
  // Collected before the button reacts, because its callbacks may destroy the hit graphic that
  // this climb starts from.
  std::vector<Ref<Component>> handlers = PressHandlers(hit);
  if (Button* button = ButtonFor(hit))
    if (button->PointerDown()) _pressed = button;
  for (const Ref<Component>& handler : handlers)
    if (Component* c = handler.Get()) dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown();
  return _captured;
}

bool UiRoot::PointerMove(Vec2) { return _captured; }

bool UiRoot::PointerUp(Vec2 screenPoint) {
  bool captured = _captured;
  // The press state is cleared before Click runs, so a click callback that calls back into the UI
  // finds no press held.
  _captured = false;
  Button* pressed = _pressed.Get();
  _pressed = nullptr;
  if (pressed) {
    pressed->_pressed = false;
    // Compares buttons, not graphics: pressing a button's label and releasing on its background
    // still clicks.
    if (ButtonFor(Raycast(screenPoint)) == pressed) pressed->Click();
  }
  return captured;
}

}  // namespace engine::ui
