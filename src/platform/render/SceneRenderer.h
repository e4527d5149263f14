#pragma once
// The 3D view: every active MeshView drawn from the main camera (or a default view when
// no camera is on) with one directional light, sky and ground ambient, distance fog into
// the sky colour, per-object colour and texture offset and scale, and a soft round shadow
// on the ground under the standing models. The officer is drawn from its parts, posed from
// the animator on its object or nearest ancestor. What stands wholly behind a building is
// left out, and far models with a coarser stand-in are drawn as that.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/math/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/SkyDome.h"
#include "platform/render/Textures.h"

namespace render {

/// Where the 3D view is seen from.
struct ViewPoint {
  engine::Vec3 position{0.0f, 14.0f, -24.0f};
  engine::Quat rotation = engine::LookRotation(engine::Vec3{0.0f, -14.0f, 34.0f});
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  /// The main camera's (packages::Camera::Main()), or the default view above. Nonsense
  /// camera values (near or far not positive and increasing, field of view outside 1..179
  /// degrees) are one error line and read as the defaults.
  static ViewPoint Current();
  engine::Mat4 ViewProjection(float aspect) const;
};

class SceneRenderer {
 public:
  SceneRenderer(bool gles, Textures& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws the meshes of the loaded scenes (MeshView::All(), the one world there is) into
  /// the bound framebuffer, which is `pixels` large.
  void Draw(engine::Vec2 pixels);
  /// Objects drawn in the last frame (after culling to the view and behind solids).
  int DrawnLastFrame() const { return drawn_; }
  /// Draw calls of the last frame's meshes and their shadows.
  int DrawCallsLastFrame() const { return draws_; }

 private:
  struct GpuMesh;
  /// What each drawn object passes to the shader (an instanced vertex attribute).
  struct Instance {
    engine::Mat4 model;
    glm::mat3 normal;
    engine::Color color;
    engine::Vec4 uvTransform;  // scale xy, offset zw
  };
  const GpuMesh* MeshFor(const std::string& name);
  /// Points the instance attributes of the bound mesh at the instances from `first` on.
  void PointInstances(std::size_t first);

  Textures& textures_;
  GlProgram lit_;
  GlProgram plain_;
  GlProgram shadow_;
  SkyDome sky_;
  unsigned int instanceBuffer_ = 0;
  std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes_;
  int drawn_ = 0;
  int draws_ = 0;
};

}  // namespace render
