/*
 * Shifts the object on each update by the up vector times the frame's seconds, so its speed does
 * not depend on the frame rate.
 */
#include "game/utilities/Test.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"

namespace game {

void Test::Update() { GetTransform().Translate(engine::Vectors::Up * engine::Time::FrameSeconds()); }

void Test::Describe(engine::TypeBuilder<Test>&) {}
ENGINE_REGISTER_COMPONENT(Test)

}  // namespace game
