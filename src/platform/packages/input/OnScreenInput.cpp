#include "platform/packages/input/OnScreenInput.h"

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

void OnScreenAxis::Press() {
  pressed_ = true;
  engine::Input::SetAxis(axis, value);
}

void OnScreenAxis::Release() {
  if (!pressed_) return;
  pressed_ = false;
  engine::Input::ClearAxis(axis);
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
