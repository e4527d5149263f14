/*
 * Describes the mesh, material and stride fields by name and registers the component; the names
 * are strings, so renaming a member does not rename its described field.
 */
#include "platform/engine/view/MeshView.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

void MeshView::Describe(TypeBuilder<MeshView>& t) {
  t.Field("mesh", &MeshView::mesh);
  t.Field("color", &MeshView::color);
  t.Field("texture", &MeshView::texture);
  t.Field("textureOffset", &MeshView::textureOffset);
  t.Field("textureScale", &MeshView::textureScale);
  t.Field("instancedMaterial", &MeshView::instancedMaterial);
  t.Field("stride", &MeshView::stride);
}

ENGINE_REGISTER_COMPONENT(MeshView)

}  // namespace engine
