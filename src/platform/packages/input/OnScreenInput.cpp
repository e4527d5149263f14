/*
 * Turns on-screen button events into engine input state, which the query functions read back
 * unchanged. A key button remembers whether it is down, so that held presses and releases stay
 * paired. Axis buttons also share a list of the pressed ones, since several may drive one axis:
 * the highest press order wins, and a release hands the axis to the next or clears it. Disabling a
 * button releases it.
 */
#include "platform/packages/input/OnScreenInput.h"

#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"

namespace packages {

namespace OnScreenInput {
bool GetKeyDown(std::string_view key) { return engine::Input::GetKeyDown(key); }
bool GetKey(std::string_view key) { return engine::Input::GetKey(key); }
float GetAxis(std::string_view axis) { return engine::Input::GetAxis(axis); }
}  // namespace OnScreenInput

void OnScreenKey::Tap() {
  engine::Input::PressKey(key);
  engine::Input::ReleaseKey(key);
  // A Release that arrives after a tap then does nothing.
  pressed_ = false;
}

void OnScreenKey::Press() {
  if (pressed_) return;
  pressed_ = true;
  engine::Input::PressKey(key);
}

void OnScreenKey::Release() {
  // Without this check, disabling an idle button would release a key that something else holds
  // down.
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

const OnScreenAxis* OnScreenAxis::Latest(const std::string& axis) {
  const OnScreenAxis* latest = nullptr;
  for (const auto& ref : PressedAxes())
    if (const OnScreenAxis* other = ref.Get(); other && other->axis == axis && (!latest || other->pressOrder_ > latest->pressOrder_))
      latest = other;
  return latest;
}

void OnScreenAxis::Press() {
  pressed_ = true;
  heldSeconds_ = 0.0f;
  pressOrder_ = ++nextPressOrder;
  auto& pressed = PressedAxes();
  // Pressing again makes the button the newest without a second entry; references that have gone
  // empty are dropped too.
  std::erase_if(pressed, [this](const engine::Ref<OnScreenAxis>& other) { return !other || other.Get() == this; });
  pressed.emplace_back(this);
  engine::Input::SetAxis(axis, Current());
}

void OnScreenAxis::Release() {
  if (!pressed_) return;
  pressed_ = false;
  // Must come before Latest, which could otherwise pick this button and keep the axis held.
  std::erase_if(PressedAxes(), [this](const engine::Ref<OnScreenAxis>& other) { return !other || other.Get() == this; });
  if (const OnScreenAxis* still = Latest(axis)) engine::Input::SetAxis(axis, still->Current());
  else engine::Input::ClearAxis(axis);
}

float OnScreenAxis::Current() const {
  // NaN or a negative time reads as no ramp
  if (!(rampSeconds > 0.0f)) return value;
  // With value 0.4, heldValue 1 and rampSeconds 0.5, a hold of 0.25 s gives 0.4 + 0.6 * 0.5 = 0.7.
  return value + (heldValue - value) * engine::Clamp01(heldSeconds_ / rampSeconds);
}

void OnScreenAxis::Update() {
  if (!pressed_ || !(rampSeconds > 0.0f)) return;
  heldSeconds_ += engine::Time::FrameSeconds();
  // An outranked button still counts its holding time but does not write, so on getting the axis
  // back it resumes further along its ramp.
  if (Latest(axis) == this) engine::Input::SetAxis(axis, Current());
}

void OnScreenAxis::OnDisable() { Release(); }

void OnScreenAxis::Describe(engine::TypeBuilder<OnScreenAxis>& t) {
  t.Field("axis", &OnScreenAxis::axis);
  t.Field("value", &OnScreenAxis::value);
  t.Field("heldValue", &OnScreenAxis::heldValue);
  t.Field("rampSeconds", &OnScreenAxis::rampSeconds);
  t.Operation("Press", &OnScreenAxis::Press);
  t.Operation("Release", &OnScreenAxis::Release);
}
ENGINE_REGISTER_COMPONENT(OnScreenAxis)

}  // namespace packages
