#include "game/frontend/LowMemory.h"

#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

void LowMemory::Start() {
  engine::KeepAcrossScenes(GetSceneObject());
  engine::Application::SetTargetFrameRate(engine::Application::ScreenRefreshRate());
  // Players' devices get no log at all, error lines included.
  engine::Log::SetEnabled(engine::Application::IsDevelopmentMode());
}

void LowMemory::Describe(engine::TypeBuilder<LowMemory>&) {}

ENGINE_REGISTER_COMPONENT(LowMemory)

}  // namespace game
