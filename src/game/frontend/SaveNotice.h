#pragma once
// Tells the player, on screen, when progress stops reaching the disk (another program holds
// the save file, the disk is full, another copy of the game owns the data folder) and again
// when it is saved once more: a few seconds each time, not at every failed write. Survives
// scene loads, so that it is on watch in every screen.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class SaveNotice : public engine::Behaviour {
 public:
  /// Its object is shown while a notice is up.
  engine::Ref<engine::Text> Label;
  std::string CannotSaveText = "Progress cannot be saved right now";
  std::string SavingAgainText = "Progress is saved again";
  /// How long a notice stays, in real seconds (it also shows while the game is paused).
  float ShowSeconds = 4.0f;

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeBuilder<SaveNotice>& t);

 private:
  void Show(const std::string& text);

  bool saving_ = true;
  double hideAt_ = 0.0;
};

}  // namespace game
