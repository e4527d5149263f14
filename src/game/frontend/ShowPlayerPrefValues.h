#pragma once
// The coin label: shows the stored coins in the text of its object's first child each time
// it is enabled (a purchase does not refresh it until then).
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ShowPlayerPrefValues : public engine::Behaviour {
 public:
  /// Kept for the scenes; the label always shows the coins.
  std::string PlayerPrefKey = "Coins";

  void OnEnable() override;

  static void Describe(engine::TypeBuilder<ShowPlayerPrefValues>& t);

 private:
  engine::Ref<engine::Text> TextObject;
};

}  // namespace game
