/*
 * At scene start, places a copy of the template at this object's position and rotation, makes it a
 * child of this object and stores it back in the template field.
 */
#include "game/core/InstatantiateLevels.h"

#include "platform/engine/Log.h"
#include "platform/engine/Prefabs.h"
#include "platform/engine/TypeRegistry.h"

namespace game {

void InstatantiateLevels::Start() {
  engine::GameObject* original = LevelTemplate.Get();
  // Without a template the start logs an error and creates nothing.
  if (!original) {
    engine::Log::Error("InstatantiateLevels: LevelTemplate is not assigned");
    return;
  }
  engine::Transform& self = GetTransform();
  engine::GameObject& copy = engine::Instantiate(*original);
  copy.GetTransform().SetPositionAndRotation(self.GetPosition(), self.GetRotation());
  LevelTemplate = &copy;
  copy.GetTransform().SetParent(&self, true);
}

void InstatantiateLevels::Describe(engine::TypeBuilder<InstatantiateLevels>& t) {
  t.Field("LevelTemplate", &InstatantiateLevels::LevelTemplate);
}
ENGINE_REGISTER_COMPONENT(InstatantiateLevels)

}  // namespace game
