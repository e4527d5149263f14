#pragma once
// Scrolls the texture of its object's material: the offset is the scaled time since the game
// started times the speeds, set afresh each frame on the object's own material copy.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class MeshView;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class UVscroll : public engine::Behaviour {
 public:
  /// Which of the renderer's materials scrolls (the renderer has one: 0).
  int materialId = 0;
  /// Texture offset gained per second.
  float scrollSpeedX = 0.5f;
  float scrollSpeedY = 0.5f;

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeBuilder<UVscroll>& t);

 private:
  engine::Ref<engine::MeshView> rend;
};

}  // namespace game
