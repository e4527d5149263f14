/*
 * Start settles whether there is a usable renderer and Update depends on that one reference, so a
 * failed start is reported once and turns the scrolling off.
 */
#include "game/utilities/UVscroll.h"

#include <string>

#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/view/MeshView.h"

namespace game {

void UVscroll::Start() {
  rend = Get<engine::MeshView>();
  if (!rend) return ReportMissing(*this, "a MeshView on its object");
  if (materialId != 0) {
    Report(*this, "material " + std::to_string(materialId) + " does not exist (the renderer has material 0 only)");
    // A null reference is what makes Update return early.
    rend = nullptr;
  }
}

void UVscroll::Update() {
  engine::MeshView* renderer = rend.Get();
  if (!renderer) return;  // reported at start
  const auto t = static_cast<float>(engine::Time::SinceStart());
  // Computed from the total time, not accumulated: at 3 s a speed of 0.5 gives 1.5. Changing a
  // speed therefore makes the offset jump at once.
  renderer->SetInstanceTextureOffset({t * scrollSpeedX, t * scrollSpeedY});
}

void UVscroll::Describe(engine::TypeBuilder<UVscroll>& t) {
  t.Field("materialId", &UVscroll::materialId);
  t.Field("scrollSpeedX", &UVscroll::scrollSpeedX);
  t.Field("scrollSpeedY", &UVscroll::scrollSpeedY);
}
ENGINE_REGISTER_COMPONENT(UVscroll)

}  // namespace game
