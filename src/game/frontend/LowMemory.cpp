#include "game/frontend/LowMemory.h"

#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

void LowMemory::Start() {
  engine::KeepAcrossScenes(GetSceneObject());
  engine::Application::SetTargetFrameRate(engine::Application::ScreenRefreshRate());
  // Players' devices get none of the game's own log lines; alerts (a failed save, bad
  // content) still reach them.
  engine::Log::SetEnabled(engine::Application::IsDevelopmentMode());
}

void LowMemory::Describe(engine::TypeBuilder<LowMemory>&) {}

ENGINE_REGISTER_COMPONENT(LowMemory)

}  // namespace game
