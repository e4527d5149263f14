#pragma once
// Low-poly meshes built in code: the primitives and the models assembled from them that a
// MeshView can name. CPU data only; MeshCache.h uploads them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/render/Occluders.h"

namespace render {

struct Vertex {
  engine::Vec3 position{0.0f};
  engine::Vec3 normal{0.0f, 1.0f, 0.0f};
  engine::Vec2 uv{0.0f};
  /// Part colour; alpha 255 means the material colour multiplies it, 0 that it keeps its own
  /// colour (wheels, glass and lamps stay as they are on a tinted body).
  std::uint8_t color[4] = {255, 255, 255, 255};
};

/// Triangles whose front faces wind counter-clockwise on screen with the engine's axes
/// (x right, y up, z forward): cross(b - a, c - a) points away from the outward normal.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  /// Adds `part` moved by `placement`, its vertices given `color`; `tinted` lets the material
  /// colour multiply it. A mirroring placement keeps the faces' winding right.
  void Append(const MeshData& part, const engine::Mat4& placement, engine::Vec3 color, bool tinted);
};

/// One ring of a surface turned about the y axis: its height and radius, and the up and
/// outward parts of its normal.
struct LatheRing {
  float y;
  float radius;
  float normalY;
  float normalOut;
};
/// The surface through `rings` (listed top down, as the primitives list theirs) turned about
/// the y axis in `segments` steps.
MeshData Lathe(const std::vector<LatheRing>& rings, int segments);

MeshData Box();
MeshData Plane();
MeshData Quad();
MeshData Disc(int segments = 24);
MeshData Sphere(int segments = 12, int rings = 8);
MeshData Cylinder(int segments = 12);
MeshData Cone(int segments = 12);
MeshData Capsule(int segments = 12, int rings = 8);

/// The mesh named by a MeshView (MeshView.h lists the names; case is ignored);
/// nullopt for a name it does not know.
std::optional<MeshData> BuildNamedMesh(std::string_view name);

/// Whether the named mesh is a model standing on the ground that gets a soft round shadow
/// under it (vehicles on wheels, people, trees, lamp posts; not primitives or buildings).
bool CastsBlobShadow(std::string_view name);

/// The coarser stand-in ("far sedan", "far passer-by", ...) drawn for the named model where
/// it is a few pixels high and its detail would not show; empty for a model drawn as it is.
std::string FarModel(std::string_view name);

/// The box inside the named model that is solid throughout, so nothing behind it shows
/// (a building's walls, a box); nullopt for a model one can see past or through.
std::optional<ModelBox> SolidCore(std::string_view name);

/// How the officer's limbs are turned, in degrees: hips and shoulders forward (negative: back),
/// knees bent, legs spread apart. All zero is the standing "officer" model.
struct OfficerPose {
  float hip[2] = {0.0f, 0.0f};  // left, right
  float knee[2] = {0.0f, 0.0f};
  float shoulder[2] = {0.0f, 0.0f};
  float legSpread = 0.0f;
};

/// The pose for an animator state: seated in a car (`inCar` or state "Drive Car"), astride a
/// bike (`onBike`, "Drive Bike", or "Ride" of the rider's graph while mounted), else a walk
/// cycle over the normalized time that swings as far as `forward` asks (0 still, 0.5 walking,
/// 1 running).
OfficerPose PoseOfficer(std::string_view state, float normalizedTime, float forward, bool inCar, bool onBike);

/// A named mesh placed in its model's space.
struct MeshPiece {
  std::string mesh;
  engine::Mat4 placement;
};

/// The officer's parts ("officer body", "officer head", "officer arm", "officer leg": thigh
/// and shin alike) placed on the officer's object for `pose`.
std::vector<MeshPiece> OfficerPieces(const OfficerPose& pose);

/// A passer-by's parts, as the officer's but bareheaded ("passer-by head"), `stride` (0 to 1)
/// through a double step; below 0 standing.
std::vector<MeshPiece> PasserByPieces(float stride);

/// Every name BuildNamedMesh knows, in lower case.
const std::vector<std::string>& NamedMeshes();

}  // namespace render
