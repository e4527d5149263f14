#include "platform/packages/camera/ChaseCamera.h"

#include "platform/engine/Transform.h"

namespace packages {

void ChaseStep(engine::Transform&, const engine::Vec3&, const engine::Vec3&, const ChaseSettings&, float) {}

}  // namespace packages
