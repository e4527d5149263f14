#include "platform/packages/character/ThirdPersonCharacter.h"

#include "platform/engine/Animator.h"
#include "platform/engine/TypeRegistry.h"

namespace packages {

void ThirdPersonCharacter::Move(const engine::Vec3& move) { move_ = move; }
void ThirdPersonCharacter::Awake() {}
void ThirdPersonCharacter::OnDisable() {}
void ThirdPersonCharacter::FixedUpdate() {}
void ThirdPersonCharacter::Update() {}
void ThirdPersonCharacter::Animate(engine::Animator&) {}
void ThirdPersonCharacter::Describe(engine::TypeBuilder<ThirdPersonCharacter>& t) {
  t.Field("walkSpeed", &ThirdPersonCharacter::walkSpeed);
  t.Field("runSpeed", &ThirdPersonCharacter::runSpeed);
}
ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter)

}  // namespace packages
