#pragma once
// Hiding what stands wholly behind a solid model (a building) before it is drawn: in a city
// of blocks most of the traffic, people and trees inside the view cone are behind one.
#include <vector>

#include "platform/engine/math/Math.h"

namespace render {

/// A box in a model's own space: its centre and half its size along each axis.
struct ModelBox {
  engine::Vec3 centre{0.0f};
  engine::Vec3 half{0.0f};
};

/// The solid boxes seen from one eye this frame.
class Occluders {
 public:
  /// `clearance`: how near the eye the view's near plane cuts a wall open, so that one
  /// seen from closer hides nothing.
  Occluders(engine::Vec3 eye, float clearance) : eye_(eye), clearance_(clearance) {}

  /// `solid` placed by `model` hides what is behind it. `owner` marks what belongs to the
  /// same model, which it never hides.
  void Add(const engine::Mat4& model, const ModelBox& solid, const void* owner);
  /// Whether `bounds` placed by `model` lies wholly behind one of the solids (not one of
  /// `owner`'s): every line from the eye to it passes through that solid. Something behind
  /// two solids that meet is kept, so nothing seen through a gap is ever lost.
  bool Hide(const engine::Mat4& model, const ModelBox& bounds, const void* owner) const;

 private:
  struct Solid {
    engine::Mat4 toModel;  // world to the solid's own space
    bool turned;           // else that space is the world's (most buildings stand square)
    engine::Vec3 eye;      // the eye in that space
    engine::Vec3 low, high;
    const void* owner;
    engine::Vec3 centre;   // a ball round it in the world, for a quick first look
    float radius;
    float nearest;         // how near the eye its ball comes
  };
  engine::Vec3 eye_;
  float clearance_;
  // nearest first once asked, so a search stops at the first solid beyond what it looks for
  mutable std::vector<Solid> solids_;
  mutable bool sorted_ = true;
};

}  // namespace render
