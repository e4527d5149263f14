/*
 * Finds the button under a point and runs a button's click. The search walks the scenes and their
 * object trees in drawing order, each hit replacing the one before; Click then decides for itself
 * whether the button responds.
 */
#include "platform/engine/ui/UiButton.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Trace.h"
#include "platform/engine/ui/UiRect.h"

namespace engine {

void Button::Click() {
  if (!interactable || !IsRunning()) return;
  // Emitted before the handlers run, so the click comes ahead of the records they cause.
  Trace::Emit("input", {{"op", "click"}, {"path", GetSceneObject().GetTransform().Path()}});
  onClick.Run();
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Operation("Click", &Button::Click);
}

ENGINE_REGISTER_COMPONENT(Button)

namespace {
// Depth first in drawing order, so the last hit is the one on top.
void HitTest(const SceneObject& object, Vec2 point, Vec2 screenSize, const Rect& safeArea, Button*& top) {
  // An inactive object hides its whole subtree from the search.
  if (!object.IsActiveInHierarchy()) return;
  for (Button* button : object.GetAll<Button>()) {
    const auto* rect = object.Get<UiRect>();
    // The rectangle limits only this object's buttons: children are searched even when the point
    // lies outside their parent.
    if (button->IsRunning() && rect && rect->GetScreenRect(screenSize, safeArea).Contains(point)) top = button;
  }
  for (const Transform* child : object.GetTransform().Children())
    HitTest(child->GetSceneObject(), point, screenSize, safeArea, top);
}
}  // namespace

Button* FindButtonAt(World& world, Vec2 point, Vec2 screenSize, const Rect& safeArea) {
  Button* top = nullptr;
  for (const SceneRecord& scene : world.Scenes())
    for (const SceneObject* root : scene.roots) HitTest(*root, point, screenSize, safeArea, top);
  return top;
}

Button* FindButtonAt(World& world, Vec2 point, Vec2 screenSize) {
  return FindButtonAt(world, point, screenSize, {{0.0f, 0.0f}, screenSize});
}

}  // namespace engine
