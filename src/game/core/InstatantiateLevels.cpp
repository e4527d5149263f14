/*
 * Replaces a template by a live copy when the scene starts: the copy takes this object's position
 * and rotation and becomes its child. Without a template nothing is created.
 */
#include "game/core/InstatantiateLevels.h"

#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

void InstatantiateLevels::Start() {
  engine::SceneObject* original = LevelTemplate.Get();
  if (!original) {
    engine::Log::Error("InstatantiateLevels: LevelTemplate is not assigned");
    return;
  }
  engine::Transform& self = GetTransform();
  engine::SceneObject& copy = engine::CreateFromTemplate(*original);
  copy.GetTransform().SetPose(self.GetPosition(), self.GetRotation());
  // The reference to the template is given up here, so anything reading the field from now on
  // works on the copy.
  LevelTemplate = &copy;
  copy.GetTransform().SetParent(&self, true);
}

void InstatantiateLevels::Describe(engine::TypeBuilder<InstatantiateLevels>& t) {
  t.Field("LevelTemplate", &InstatantiateLevels::LevelTemplate);
}
ENGINE_REGISTER_COMPONENT(InstatantiateLevels)

}  // namespace game
