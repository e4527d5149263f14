#include "platform/render/PointerInput.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/render/AdCards.h"

namespace render {

using engine::Vec2;

namespace {
void FindPedal(const engine::GameObject& object, Vec2 point, Vec2 uiSize, packages::PedalButton*& top) {
  if (!object.IsActiveInHierarchy()) return;
  if (auto* pedal = object.GetComponent<packages::PedalButton>()) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (pedal->IsActiveAndEnabled() && rect && rect->GetScreenRect(uiSize).Contains(point)) top = pedal;
  }
  for (const engine::Transform* child : object.GetTransform().Children()) FindPedal(child->GetGameObject(), point, uiSize, top);
}
}  // namespace

packages::PedalButton* FindPedalAt(engine::World& world, Vec2 point, Vec2 uiSize) {
  packages::PedalButton* top = nullptr;
  for (const engine::SceneRecord& scene : world.Scenes())
    for (const engine::GameObject* root : scene.roots) FindPedal(*root, point, uiSize, top);
  return top;
}

std::vector<PointerInput::Pointer>::iterator PointerInput::Find(PointerId id) {
  return std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
}

void PointerInput::Down(engine::World& world, PointerId id, Vec2 point, Vec2 uiSize) {
  if (auto held = Find(id); held != pointers_.end()) {
    // a second press without a release (a lost event): the first one never clicks
    if (auto* pedal = held->pedal.Get()) pedal->Release();
    pointers_.erase(held);
  }
  Pointer pointer;
  pointer.id = id;
  const auto* network = world.FindService<packages::AdNetwork>();
  if (network && network->OnScreen()) {
    pointer.onAd = true;
  } else if (auto* pedal = FindPedalAt(world, point, uiSize)) {
    pedal->Press();
    pointer.pedal = pedal;
  } else if (auto* button = engine::FindButtonAt(world, point, uiSize)) {
    pointer.button = button;
  }
  pointers_.push_back(pointer);
}

void PointerInput::Up(engine::World& world, PointerId id, Vec2 point, Vec2 uiSize) {
  const auto held = Find(id);
  if (held == pointers_.end()) return;
  const Pointer pointer = *held;
  pointers_.erase(held);
  // a pedal stays down while another finger is still on it
  if (auto* pedal = pointer.pedal.Get();
      pedal && std::none_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.pedal == pointer.pedal; }))
    pedal->Release();
  if (pointer.onAd) {
    auto* network = world.FindService<packages::AdNetwork>();
    if (!network) return;
    const auto card = FullScreenCard(*network, world.Time().realtimeSinceStartup, uiSize);
    if (card && card->closeShown && card->close.Contains(point)) network->CloseAd();
    return;
  }
  engine::Button* button = pointer.button.Get();
  if (button && engine::FindButtonAt(world, point, uiSize) == button) button->Click();
}

void PointerInput::CancelAll() {
  for (const Pointer& pointer : pointers_)
    if (auto* pedal = pointer.pedal.Get()) pedal->Release();
  pointers_.clear();
}

bool PointerInput::IsHeld(const engine::Button& button) const {
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.button.Get() == &button; });
}

}  // namespace render
