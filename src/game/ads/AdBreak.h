#pragma once
// The ad-break panel of a game scene: counts 3, 2, 1 in game time while its ring empties, then
// shows the interstitial, or the first-ad panel on every third ad break (the first included),
// and closes itself.
//
// Layout of its object: child 1 carries the countdown Text, child 0 of child 1 the fill Image.
#include "platform/engine/animation/Tween.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Routine.h"

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AdBreak : public engine::Behaviour {
 public:
  /// Shown instead of the interstitial while the ad-break interstitial count is a multiple of 3.
  engine::Ref<engine::SceneObject> firstAdObj;

  /// Starts again from "3" on every enable; disabling the panel stops the countdown.
  void OnEnable() override;

  static void Describe(engine::TypeBuilder<AdBreak>& t);

 private:
  engine::Routine Countdown();
  void ShowAd();
  void SetDigit(const char* digit);
  void Fill(float to, float seconds);

  engine::Ref<engine::Text> digit_;
  engine::Ref<engine::Image> ring_;
  engine::TweenHandle fill_;
};

}  // namespace game
