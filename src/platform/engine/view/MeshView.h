#pragma once
// What a scene object looks like in 3D: a mesh drawn with one material (a colour and an
// optional texture). A plain model: the windowed renderer reads it, nothing here draws.
#include <string>
#include <vector>

#include "platform/engine/content/Assets.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Registration.h"

namespace engine {

template <class T>
class TypeBuilder;

class MeshView : public Behaviour {
 public:
  /// The mesh drawn, one the renderer builds (names matched without regard to case).
  /// Primitives, centred on the object and sized by its scale: "box" (or "cube", 1x1x1),
  /// "plane" (1x1 in XZ, facing up), "disc" (1 across in XZ, facing up), "quad" (1x1 in XY,
  /// facing -Z), "sphere" (1 across),
  /// "cylinder" and "cone" (1 across, 1 high, along Y), "capsule" (1 across, 2 high).
  /// Models standing on the object's origin and facing +Z, about life size: "car",
  /// "sedan", "van", "hatchback" (the traffic's, in the material's colour),
  /// "bike", "helicopter", "tank" (or its "tank hull" and "tank turret", the turret centred on
  /// the turning object), "officer" (posed by an Animator on the object or an ancestor; its
  /// parts "officer body", "officer head", "officer arm", "officer leg"), "tree",
  /// "lamp post", "building" (10x20x10), "passer-by" (a person in the material's colour,
  /// posed by `stride`).
  /// An unknown name draws nothing (one error line).
  std::string mesh;
  /// Material colour (multiplies the texture when there is one).
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Image file under content/; unset draws the plain colour.
  AssetPath texture;
  /// Offset of the texture coordinates, in texture widths (1 is one whole repeat).
  Vec2 textureOffset{0.0f, 0.0f};
  /// Repeats of the texture across the mesh's texture coordinates.
  Vec2 textureScale{1.0f, 1.0f};
  /// True once this object has its own copy of the material: its material changes then
  /// affect this object only, not every object sharing the material.
  bool instancedMaterial = false;
  /// "passer-by": how far through a double step the walk is (0 to 1); below 0 it stands.
  float stride = -1.0f;

  /// Gives the object its own material copy (once) and sets that copy's texture offset.
  void SetInstanceTextureOffset(Vec2 offset) {
    instancedMaterial = true;
    textureOffset = offset;
  }

  /// Every MeshView that exists (in scenes or staged), in no order: the 3D view finds what
  /// it draws here.
  static const std::vector<MeshView*>& All() { return Registration<MeshView>::All(); }

  static void Describe(TypeBuilder<MeshView>& t);

 private:
  Registration<MeshView> registration_{this};
};

}  // namespace engine
