#include "platform/packages/input/OnScreenInput.h"

#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace packages {

namespace OnScreenInput {
bool GetKeyDown(std::string_view key) { return engine::Input::GetKeyDown(key); }
bool GetKey(std::string_view key) { return engine::Input::GetKey(key); }
float GetAxis(std::string_view axis) { return engine::Input::GetAxis(axis); }
}  // namespace OnScreenInput

void OnScreenKey::Tap() {
  engine::Input::PressKey(key);
  engine::Input::ReleaseKey(key);
  pressed_ = false;
}

void OnScreenKey::Press() {
  if (pressed_) return;
  pressed_ = true;
  engine::Input::PressKey(key);
}

void OnScreenKey::Release() {
  if (!pressed_) return;
  pressed_ = false;
  engine::Input::ReleaseKey(key);
}

void OnScreenKey::OnDisable() { Release(); }

void OnScreenKey::Describe(engine::TypeBuilder<OnScreenKey>& t) {
  t.Field("key", &OnScreenKey::key);
  t.Operation("Tap", &OnScreenKey::Tap);
  t.Operation("Press", &OnScreenKey::Press);
  t.Operation("Release", &OnScreenKey::Release);
}
ENGINE_REGISTER_COMPONENT(OnScreenKey)

namespace {
// The pressed axis buttons, for giving an axis back to one still held.
std::vector<engine::Ref<OnScreenAxis>>& PressedAxes() {
  static std::vector<engine::Ref<OnScreenAxis>> pressed;
  return pressed;
}
std::uint64_t nextPressOrder = 0;
}  // namespace

void OnScreenAxis::Press() {
  pressed_ = true;
  pressOrder_ = ++nextPressOrder;
  auto& pressed = PressedAxes();
  std::erase_if(pressed, [this](const engine::Ref<OnScreenAxis>& other) { return !other || other.Get() == this; });
  pressed.emplace_back(this);
  engine::Input::SetAxis(axis, value);
}

void OnScreenAxis::Release() {
  if (!pressed_) return;
  pressed_ = false;
  auto& pressed = PressedAxes();
  std::erase_if(pressed, [this](const engine::Ref<OnScreenAxis>& other) { return !other || other.Get() == this; });
  const OnScreenAxis* still = nullptr;
  for (const auto& ref : pressed)
    if (const OnScreenAxis* other = ref.Get(); other->axis == axis && (!still || other->pressOrder_ > still->pressOrder_))
      still = other;
  if (still) engine::Input::SetAxis(axis, still->value);
  else engine::Input::ClearAxis(axis);
}

void OnScreenAxis::OnDisable() { Release(); }

void OnScreenAxis::Describe(engine::TypeBuilder<OnScreenAxis>& t) {
  t.Field("axis", &OnScreenAxis::axis);
  t.Field("value", &OnScreenAxis::value);
  t.Operation("Press", &OnScreenAxis::Press);
  t.Operation("Release", &OnScreenAxis::Release);
}
ENGINE_REGISTER_COMPONENT(OnScreenAxis)

}  // namespace packages
