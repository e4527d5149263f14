/*
 * Turns finger and mouse presses into calls on the UI controls under them. Down resolves a target
 * through Target and stores it with the pointer in pointers_, Move only updates the stored point,
 * and Up removes the pointer, then releases a held control or clicks a button. Pedals and axes act
 * from press to release, while a button acts on release, and only if the pointer is still over it.
 * A full-screen ad or the banner strip takes a press before any control is looked for.
 */
#include "platform/render/PointerInput.h"

#include <algorithm>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/trace/Trace.h"
#include "platform/engine/ui/UiOrder.h"
#include "platform/packages/ads/AdLayout.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/render/AdCards.h"

namespace render {

using engine::Vec2;

namespace {
// a held control as the bound call a script makes of it ("call PATH PedalButton Press")
void TraceHeld(const engine::Component& control, const char* component, const char* operation) {
  engine::Trace::Emit("input", {{"op", "call"},
                                {"path", control.GetSceneObject().GetTransform().Path()},
                                {"component", component},
                                {"operation", operation}});
}
}  // namespace

void HeldControl::Press() const {
  if (auto* p = pedal.Get()) {
    // Traced before the control acts, so the trace shows the input ahead of whatever the call
    // itself emits.
    TraceHeld(*p, "PedalButton", "Press");
    p->Press();
  }
  if (auto* a = axis.Get()) {
    TraceHeld(*a, "OnScreenAxis", "Press");
    a->Press();
  }
}

void HeldControl::Release() const {
  if (auto* p = pedal.Get()) {
    TraceHeld(*p, "PedalButton", "Release");
    p->Release();
  }
  if (auto* a = axis.Get()) {
    TraceHeld(*a, "OnScreenAxis", "Release");
    a->Release();
  }
}

namespace {
// Walks depth first and lets each later match overwrite `top`, so the control latest in draw order
// wins. An inactive object ends its whole subtree, but children are tried even when the parent's
// own rect misses the point.
void FindTarget(const engine::SceneObject& object, Vec2 point, Vec2 uiSize, const engine::Rect& safeArea, PointerTarget& top) {
  if (!object.IsActiveInHierarchy()) return;
  if (const auto* rect = object.Get<engine::UiRect>();
      rect && rect->GetScreenRect(uiSize, safeArea).Contains(point)) {
    auto* pedal = object.Get<packages::PedalButton>();
    auto* axis = object.Get<packages::OnScreenAxis>();
    pedal = pedal && pedal->IsRunning() ? pedal : nullptr;
    axis = axis && axis->IsRunning() ? axis : nullptr;
    engine::Button* button = nullptr;
    for (engine::Button* candidate : object.GetAll<engine::Button>())
      if (candidate->IsRunning()) button = candidate;
    // An object with both a held control and a button counts as held only. One with neither leaves
    // `top` alone, so it does not block a control beneath it.
    if (pedal || axis) {
      top = {};
      if (pedal) top.held.pedal = pedal;
      if (axis) top.held.axis = axis;
    } else if (button) {
      top = {};
      top.button = button;
    }
  }
  for (const engine::Transform* child : object.GetTransform().Children())
    FindTarget(child->GetSceneObject(), point, uiSize, safeArea, top);
}
}  // namespace

PointerTarget FindPointerTarget(engine::World& world, Vec2 point, Vec2 uiSize, const engine::Rect& safeArea) {
  PointerTarget top;
  for (const engine::SceneObject* root : engine::UiRootsInDrawOrder(world)) FindTarget(*root, point, uiSize, safeArea, top);
  return top;
}

std::vector<PointerInput::Pointer>::iterator PointerInput::Find(PointerId id) {
  return std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
}

// Expects `pointer` to be out of pointers_ already; otherwise it would match itself and the
// control would never be released.
void PointerInput::LetGo(const Pointer& pointer) const {
  if (!pointer.held.Empty() &&
      std::none_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.held == pointer.held; }))
    pointer.held.Release();
}

// Clears the old target without releasing it, so a caller reusing a pointer must release first, as
// ReadAfresh does.
void PointerInput::Target(engine::World& world, Pointer& pointer, Vec2 uiSize) {
  pointer.held = {};
  pointer.button = nullptr;
  pointer.onAd = pointer.onBanner = false;
  const auto* network = world.FindService<packages::AdNetwork>();
  if (network && network->OnScreen()) {
    pointer.onAd = true;
  } else if (packages::OnAdStrip(network, pointer.point, uiSize)) {
    pointer.onBanner = true;
  } else {
    const PointerTarget target = FindPointerTarget(world, pointer.point, uiSize, packages::SafeArea(world, uiSize));
    target.held.Press();
    pointer.held = target.held;
    pointer.button = target.button;
  }
}

void PointerInput::Down(engine::World& world, PointerId id, Vec2 point, Vec2 uiSize) {
  if (auto held = Find(id); held != pointers_.end()) {
    // a second press without a release (a lost event): the first one never clicks
    const Pointer lost = *held;
    pointers_.erase(held);
    LetGo(lost);
  }
  Pointer pointer;
  pointer.id = id;
  pointer.point = point;
  Target(world, pointer, uiSize);
  pointers_.push_back(pointer);
}

void PointerInput::Up(engine::World& world, PointerId id, Vec2 point, Vec2 uiSize) {
  const auto found = Find(id);
  if (found == pointers_.end()) return;
  // Copied because the erase below invalidates the iterator.
  const Pointer pointer = *found;
  pointers_.erase(found);
  // a held control stays down while another finger is still on it
  LetGo(pointer);
  auto* network = world.FindService<packages::AdNetwork>();
  // Only a press that began on the ad can close it, and the release must land on the close box
  // once that is shown.
  if (pointer.onAd) {
    if (!network) return;
    const auto card = FullScreenCard(*network, world.Time().realSinceStart, uiSize);
    if (card && card->closeShown && card->close.Contains(point)) network->CloseAd();
    return;
  }
  engine::Button* button = pointer.button.Get();
  // The target is looked up again at the release point: sliding off a button cancels the click,
  // and sliding back before release restores it.
  if (button && !packages::OnAdStrip(network, point, uiSize) &&
      FindPointerTarget(world, point, uiSize, packages::SafeArea(world, uiSize)).button == button)
    button->Click();
}

void PointerInput::Move(PointerId id, Vec2 point) {
  if (const auto found = Find(id); found != pointers_.end()) found->point = point;
}

void PointerInput::ReadAfresh(engine::World& world, Vec2 uiSize) {
  // All releases come before any new press; in a single loop, a later finger's release could undo
  // an earlier finger's fresh press on the same control.
  for (const Pointer& pointer : pointers_) pointer.held.Release();
  for (Pointer& pointer : pointers_) {
    Target(world, pointer, uiSize);
    // a finger that stays down is no new tap: it holds, but never clicks
    pointer.button = nullptr;
  }
}

// Buttons under the dropped pointers do not click, and a later Up for one of them finds nothing
// and returns.
void PointerInput::CancelAll() {
  for (const Pointer& pointer : pointers_) pointer.held.Release();
  pointers_.clear();
}

bool PointerInput::IsPressing(const engine::SceneObject& object) const {
  auto on = [&](const engine::Component* component) { return component && &component->GetSceneObject() == &object; };
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) {
    return on(p.button.Get()) || on(p.held.pedal.Get()) || on(p.held.axis.Get());
  });
}

// True for a known pointer that has no ad, banner, held control or button as its target; an
// unknown id gives false.
bool PointerInput::IsDragging(PointerId id) const {
  const auto found = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  return found != pointers_.end() && !found->onAd && !found->onBanner && found->held.Empty() && !found->button;
}

}  // namespace render
