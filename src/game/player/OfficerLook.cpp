/*
 * Colours the officer's model once, on creation, with the entry of Looks that the stored character
 * index selects.
 */
#include "game/player/OfficerLook.h"

#include <string>

#include "game/core/Constants.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/view/MeshView.h"

namespace game {

void OfficerLook::OnCreate() {
  engine::MeshView* model = Require(Model, *this, "Model");
  if (!model) return;
  // With nothing stored the index is 0, the first look.
  const int selected = engine::Prefs::GetInt(Constants::SelectedCharacterKey, 0);
  // Guards the index below: with 4 looks 0 to 3 pass, while -1 and 4 are reported and the model
  // keeps its colour.
  if (selected < 0 || selected >= static_cast<int>(Looks.size())) {
    // a save from a game with more characters, or a broken one: the default look stays
    Report(*this, "no look for the selected character " + std::to_string(selected) + " (" +
                      std::to_string(Looks.size()) + " looks)");
    return;
  }
  model->color = Looks[static_cast<std::size_t>(selected)];
}

void OfficerLook::Describe(engine::TypeBuilder<OfficerLook>& t) {
  t.Field("Model", &OfficerLook::Model);
  t.Field("Looks", &OfficerLook::Looks);
}
ENGINE_REGISTER_COMPONENT(OfficerLook)

}  // namespace game
