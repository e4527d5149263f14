#pragma once
// A trigger volume that completes or fails the level when the officer walks into it.
#include <string>

#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

enum class GameStateHandler { LevelComplete = 0, LevelFail = 1 };

class LevelStateHandler : public engine::Behaviour {
 public:
  bool DetectTreasure = false;
  GameStateHandler ActionToPerform = GameStateHandler::LevelComplete;

  void OnEnterTrigger(engine::Collider& other) override;
  static void Describe(engine::TypeBuilder<LevelStateHandler>& t);
};

/// Holds a level's instruction text.
class LevelInstructions : public engine::Behaviour {
 public:
  std::string InstructionsMessage = "Pull the Pins To Win!";
  static void Describe(engine::TypeBuilder<LevelInstructions>& t);
};

}  // namespace game
