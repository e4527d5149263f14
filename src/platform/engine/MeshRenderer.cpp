/*
 * Registers MeshRenderer as a component and binds each described field name to the member that
 * holds its value, so names and members must stay paired.
 */
#include "platform/engine/MeshRenderer.h"

#include "platform/engine/TypeRegistry.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("color", &MeshRenderer::color);
  t.Field("texture", &MeshRenderer::texture);
  t.Field("textureOffset", &MeshRenderer::textureOffset);
  t.Field("textureScale", &MeshRenderer::textureScale);
  t.Field("instancedMaterial", &MeshRenderer::instancedMaterial);
}

ENGINE_REGISTER_COMPONENT(MeshRenderer)

}  // namespace engine
