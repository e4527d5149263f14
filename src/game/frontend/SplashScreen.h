#pragma once
// The first scene's start-up sequence: consent, ad service start, the loading messages, an
// app-open ad and the banner, then the load of the first game scene with its progress.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Routine.h"

namespace engine {
class Image;
class Text;
struct AsyncLoad;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class SplashScreen : public engine::Behaviour {
 public:
  /// Seconds each loading message stays on screen.
  float LoadTimeFactor = 1.5f;
  engine::Ref<engine::SceneObject> UserConsentPanel;
  engine::Ref<engine::SceneObject> LoadingPanel;
  /// The endlessly moving bar shown while the messages run.
  engine::Ref<engine::SceneObject> LoadingBarLoop;
  /// Fills with the real progress of the game scene's load.
  engine::Ref<engine::Image> LoadingBarOnce;
  engine::Ref<engine::Text> LoadingText;
  std::vector<std::string> LoadingMsgs;

  /// Consent is given as soon as the splash starts.
  void Start() override;

  void btnAcceptConsent();
  /// Opens the privacy policy page (no click sound: the splash has no sound settings yet).
  void btnPrivacyPolicy();

  static void Describe(engine::TypeBuilder<SplashScreen>& t);

 private:
  engine::Routine InitializeGame();
  void ShowProgress(float progress);

  std::shared_ptr<engine::AsyncLoad> OP;
};

}  // namespace game
