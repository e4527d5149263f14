/*
 * Scales each frame's step by the frame time, so the speed does not depend on the frame rate.
 */
#include "game/utilities/Test.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace game {

void Test::Update() { GetTransform().Translate(engine::Vector3::Up * engine::Time::DeltaTime()); }

void Test::Describe(engine::TypeBuilder<Test>&) {}
ENGINE_REGISTER_COMPONENT(Test)

}  // namespace game
