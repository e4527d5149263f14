#include "platform/packages/input/OnScreenInput.h"

#include "platform/engine/Input.h"
#include "platform/engine/TypeRegistry.h"

namespace packages {

namespace OnScreenInput {
bool GetKeyDown(std::string_view key) { return engine::Input::GetKeyDown(key); }
bool GetKey(std::string_view key) { return engine::Input::GetKey(key); }
float GetAxis(std::string_view axis) { return engine::Input::GetAxis(axis); }
}  // namespace OnScreenInput

void OnScreenKey::Tap() {}
void OnScreenKey::Press() {}
void OnScreenKey::Release() {}
void OnScreenKey::OnDisable() {}
void OnScreenKey::Describe(engine::TypeBuilder<OnScreenKey>& t) {
  t.Field("key", &OnScreenKey::key);
  t.Operation("Tap", &OnScreenKey::Tap);
  t.Operation("Press", &OnScreenKey::Press);
  t.Operation("Release", &OnScreenKey::Release);
}
ENGINE_REGISTER_COMPONENT(OnScreenKey)

void OnScreenAxis::Press() {}
void OnScreenAxis::Release() {}
void OnScreenAxis::OnDisable() {}
void OnScreenAxis::Describe(engine::TypeBuilder<OnScreenAxis>& t) {
  t.Field("axis", &OnScreenAxis::axis);
  t.Field("value", &OnScreenAxis::value);
  t.Operation("Press", &OnScreenAxis::Press);
  t.Operation("Release", &OnScreenAxis::Release);
}
ENGINE_REGISTER_COMPONENT(OnScreenAxis)

}  // namespace packages
