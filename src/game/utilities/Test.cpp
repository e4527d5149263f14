#include "game/utilities/Test.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace game {

void Test::Update() { GetTransform().Translate(engine::Vectors::Up * engine::Time::FrameSeconds()); }

void Test::Describe(engine::TypeBuilder<Test>&) {}
ENGINE_REGISTER_COMPONENT(Test)

}  // namespace game
