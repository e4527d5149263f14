/*
 * Asks the transform for the number of direct children on each call and stores the answer, so the
 * stored count is as old as the last call.
 */
#include "game/utilities/ChildCountHandler.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace game {

int ChildCountHandler::NumberOfChild() {
  ChildCount = GetTransform().ChildCount();
  return ChildCount;
}

void ChildCountHandler::Describe(engine::TypeBuilder<ChildCountHandler>& t) {
  t.Operation("NumberOfChild", &ChildCountHandler::CountChildren);
}
ENGINE_REGISTER_COMPONENT(ChildCountHandler)

}  // namespace game
