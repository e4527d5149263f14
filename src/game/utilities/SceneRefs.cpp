/*
 * Builds the error lines for scene references. SetActive goes through Require, which on an empty
 * reference calls ReportMissing; that adds its wording and passes on to Report, where the line is
 * logged.
 */
#include "game/utilities/SceneRefs.h"

#include <string>

#include "platform/engine/trace/Log.h"

namespace game {

void Report(const engine::Component& owner, std::string_view problem) {
  engine::Log::Error(owner.TypeName() + " on \"" + owner.GetTransform().Path() + "\": " + std::string(problem));
}

void ReportMissing(const engine::Component& owner, std::string_view what) { Report(owner, std::string(what) + " is missing"); }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active, const engine::Component& owner,
               std::string_view field) {
  if (engine::SceneObject* target = Require(object, owner, field)) target->SetActive(active);
}

}  // namespace game
