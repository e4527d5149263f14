#include "platform/packages/tank/WallClipProtection.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

engine::Vec3 WallClipProtection::Protect(const engine::Vec3&, const engine::Vec3& wanted,
                                         const engine::Rigidbody*) const {
  return wanted;
}
void WallClipProtection::Describe(engine::TypeBuilder<WallClipProtection>& t) {
  t.Field("clipMargin", &WallClipProtection::clipMargin);
  t.Field("minDistance", &WallClipProtection::minDistance);
}
ENGINE_REGISTER_COMPONENT(WallClipProtection)

}  // namespace packages
