#pragma once
// The loading scene: loads Constants::SceneToLoad behind a progress bar, after undoing the
// pause a level may have left (time scale 0, audio paused).
#include <memory>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/time/Routine.h"

namespace engine {
class Image;
class Text;
struct AsyncLoad;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

/// The shown part of an asynchronous load: its progress over 0.9, within [0, 1], so the bar
/// is full once only the activation of the new scene is left.
float LoadFraction(float progress);
/// `fraction` times 100 in single precision, rounded to the nearest whole number with
/// halfway values going to the even neighbour (12.5 gives 12, 13.5 gives 14).
int LoadPercent(float fraction);

class Loading : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> LoadingBarFG;
  /// Optional: without it only the bar shows the progress.
  engine::Ref<engine::Text> LoadingText;

  void Start() override;

  static void Describe(engine::TypeBuilder<Loading>& t);

 private:
  engine::Routine LoadScene();
};

}  // namespace game
