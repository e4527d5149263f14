#include "platform/engine/view/MeshView.h"

#include <vector>

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

namespace {
std::vector<MeshView*>& Registry() {
  // never freed: meshes of a world torn down at exit still leave it
  static auto* all = new std::vector<MeshView*>;
  return *all;
}
}  // namespace

MeshView::MeshView() : slot_(Registry().size()) { Registry().push_back(this); }

MeshView::~MeshView() {
  std::vector<MeshView*>& all = Registry();
  all[slot_] = all.back();
  all[slot_]->slot_ = slot_;
  all.pop_back();
}

const std::vector<MeshView*>& MeshView::All() { return Registry(); }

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
