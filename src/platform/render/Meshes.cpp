/*
 * Builds meshes in code: unit shapes first, then models put together from them. The shapes go
 * through AddVertex and AddTriangle, which settle normals and winding; the models place scaled
 * copies with MeshData::Append, which bakes transform and colour into the vertices. Builders maps
 * names to these functions, and BuildNamedMesh runs one on request. Jointed figures take another
 * path: PoseOfficer gives angles, OfficerPieces turns them into named meshes with placements, and
 * the one-piece officer and passer-by are made by appending those same pieces.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t AddVertex(MeshData& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
  Vertex vertex;
  vertex.position = position;
  // The normal may have any length but zero, so callers can pass unnormalised sums.
  vertex.normal = glm::normalize(normal);
  vertex.uv = uv;
  mesh.vertices.push_back(vertex);
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Orders the corners so the face is front-facing towards its vertices' normals, so the
// builders below never have to think about winding.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vertex& va = mesh.vertices[a];
  const Vertex& vb = mesh.vertices[b];
  const Vertex& vc = mesh.vertices[c];
  const Vec3 facing = glm::cross(vb.position - va.position, vc.position - va.position);
  // After the swap the cross product of the edges points against the normals. For corners (0,0,0),
  // (1,0,0), (0,1,0) with normals +Z it points to +Z, so the last two change places.
  if (glm::dot(facing, va.normal + vb.normal + vc.normal) > 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners go round the outline in either direction; AddTriangle settles the winding of both
// halves.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

// One flat face: centre, half extents along u and v, facing `normal`.
void AddFace(MeshData& mesh, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
  const auto a = AddVertex(mesh, centre - u - v, normal, {0, 0});
  const auto b = AddVertex(mesh, centre + u - v, normal, {1, 0});
  const auto c = AddVertex(mesh, centre + u + v, normal, {1, 1});
  const auto d = AddVertex(mesh, centre - u + v, normal, {0, 1});
  AddQuad(mesh, a, b, c, d);
}

// Rows of vertices around the Y axis, joined ring to ring; each ring is (y, radius, normal y
// and outward normal scale). Used by the sphere, cylinder side, cone side and capsule.
void AddLathe(MeshData& mesh, const std::vector<LatheRing>& rings, int segments) {
  // Indices count from here, so a lathe can be added to a mesh that already has vertices.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  // Rings run from top to bottom and there must be at least one. The lower limit keeps a flat
  // lathe from dividing by zero when v is worked out.
  const float bottom = rings.back().y, height = std::max(rings.front().y - bottom, 1e-6f);
  for (const LatheRing& ring : rings) {
    // The last column repeats the first one's place with u = 1, so a texture ends at the seam
    // instead of running backwards across it.
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 out{std::cos(angle), 0.0f, std::sin(angle)};
      const Vec3 normal = out * ring.normalOut + Vec3{0.0f, ring.normalY, 0.0f};
      AddVertex(mesh, out * ring.radius + Vec3{0.0f, ring.y, 0.0f}, normal,
                {static_cast<float>(s) / static_cast<float>(segments), (ring.y - bottom) / height});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = first + r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      // A ring of radius 0 is a single point, and the triangle with two corners on it would have
      // no area, so it is skipped.
      if (rings[r].radius > 0.0f) AddTriangle(mesh, a, b, c);
      if (rings[r + 1].radius > 0.0f) AddTriangle(mesh, a, c, d);
    }
}

void AddDisc(MeshData& mesh, float y, float radius, Vec3 normal, int segments) {
  // The centre comes first and the rim after it, so triangle s joins the centre to rim vertices s
  // and s + 1.
  const auto centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(mesh, {std::cos(angle) * radius, y, std::sin(angle) * radius}, normal,
              {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
  }
  for (int s = 0; s < segments; ++s)
    AddTriangle(mesh, centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s));
}

void AddHemisphere(std::vector<LatheRing>& rings, int steps, float centreY, bool upper) {
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // The angle is measured from the +Y pole: 0 to 90 degrees for the upper half, 90 to 180 for
    // the lower. Both run downwards, as AddLathe expects, and both include the equator.
    const float phi = upper ? t * kPi * 0.5f : kPi * 0.5f + t * kPi * 0.5f;
    rings.push_back({centreY + 0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
}

// Values outside 0 to 1 are clamped first, since the cast to a byte would wrap; 0.5 becomes 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

Mat4 Place(Vec3 position, Vec3 size, Vec3 degrees = Vec3{0.0f}) {
  // Read from right to left: scale, turn, then move. Most shapes here are one unit across, so
  // `size` is then the part's full extent along its own axes, before the turn.
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(engine::FromEuler(degrees)) * glm::scale(Mat4(1.0f), size);
}

// --- assembled models: standing on the origin, facing +Z ---------------------------------

const Vec3 kDark{0.08f, 0.08f, 0.09f};
const Vec3 kGlass{0.16f, 0.22f, 0.3f};
const Vec3 kSteel{0.35f, 0.36f, 0.38f};
const Vec3 kLamp{1.0f, 0.95f, 0.75f};

void AddWheel(MeshData& mesh, Vec3 position, float diameter, float width) {
  // A cylinder stands along Y; the quarter turn about Z lays its axle along X, and its Y scale
  // becomes the wheel's width.
  mesh.Append(Cylinder(10), Place(position, {diameter, width, diameter}, {0, 0, 90}), kDark, false);
  // The hub is 5% wider than the tyre, so its ends stand out instead of sharing the tyre's planes.
  mesh.Append(Cylinder(6), Place(position, {diameter * 0.5f, width * 1.05f, diameter * 0.5f}, {0, 0, 90}), kSteel, false);
}

// Past a few tens of metres a wheel is a handful of pixels: six sides, no hub, and only the
// outer face (`outward`: -1 on the left, 1 on the right); the inner one is under the body.
void AddFarWheel(MeshData& mesh, Vec3 position, float diameter, float width, float outward) {
  MeshData tyre;
  // Two rings give the open tread alone; the single disc after it closes the +Y end.
  AddLathe(tyre, {{0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}}, 6);
  AddDisc(tyre, 0.5f, 0.5f, {0, 1, 0}, 6);
  // turned so its capped end (+Y) points outward
  mesh.Append(tyre, Place(position, {diameter, width, diameter}, {0, 0, -90.0f * outward}), kDark, false);
}

MeshData Car() {
  MeshData m;
  // White with the tint flag marks what takes the material's colour; glass, lamps and wheels keep
  // their own.
  m.Append(Box(), Place({0, 0.62f, 0}, {1.8f, 0.55f, 4.2f}), Vec3{1}, true);
  // The cabin starts at 0.87, just under the body's top at 0.895, so no gap shows between them.
  m.Append(Box(), Place({0, 1.12f, -0.25f}, {1.6f, 0.5f, 2.0f}), kGlass, false);
  m.Append(Box(), Place({0, 1.4f, -0.25f}, {1.62f, 0.08f, 1.9f}), Vec3{1}, true);
  m.Append(Box(), Place({-0.3f, 1.5f, -0.25f}, {0.5f, 0.12f, 0.25f}), {0.9f, 0.1f, 0.1f}, false);
  m.Append(Box(), Place({0.3f, 1.5f, -0.25f}, {0.5f, 0.12f, 0.25f}), {0.1f, 0.2f, 0.95f}, false);
  // The bumpers are 0.02 wider than the body, so their ends do not lie in the plane of its sides.
  for (float z : {2.12f, -2.12f}) m.Append(Box(), Place({0, 0.42f, z}, {1.82f, 0.2f, 0.12f}), kDark, false);
  for (float x : {-0.6f, 0.6f}) {
    m.Append(Box(), Place({x, 0.72f, 2.11f}, {0.35f, 0.14f, 0.05f}), kLamp, false);
    m.Append(Box(), Place({x, 0.72f, -2.11f}, {0.35f, 0.14f, 0.05f}), {0.8f, 0.05f, 0.05f}, false);
  }
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.35f, 1.35f}) AddWheel(m, {x, 0.35f, z}, 0.7f, 0.28f);
  return m;
}

// Traffic: a body in the material's colour on four wheels, with glass, lamps and bumpers;
// `cabin` gives the glasshouse's length, height and place along the body.
MeshData Saloon(Vec3 body, Vec3 cabin, float cabinAt, bool far) {
  MeshData m;
  const float bottom = 0.3f;
  // The parts stack up from `bottom`: a body 0.6 high ends at 0.9, and a cabin 0.5 high on it ends
  // at 1.4, where the roof plate is centred.
  m.Append(Box(), Place({0, bottom + body.y / 2, 0}, body), Vec3{1}, true);
  // The cabin's width comes from the body, so cabin.x is not read and the callers pass 0 for it.
  m.Append(Box(), Place({0, bottom + body.y + cabin.y / 2, cabinAt}, {body.x - 0.12f, cabin.y, cabin.z}), kGlass, false);
  m.Append(Box(), Place({0, bottom + body.y + cabin.y, cabinAt}, {body.x - 0.1f, 0.06f, cabin.z - 0.05f}), Vec3{1}, true);
  const float half = body.z / 2;
  for (float z : {half, -half}) m.Append(Box(), Place({0, bottom + 0.1f, z}, {body.x + 0.02f, 0.2f, 0.12f}), kDark, false);
  for (float x : {-0.55f, 0.55f}) {
    m.Append(Box(), Place({x, bottom + body.y * 0.7f, half}, {0.3f, 0.12f, 0.05f}), kLamp, false);
    m.Append(Box(), Place({x, bottom + body.y * 0.7f, -half}, {0.3f, 0.12f, 0.05f}), {0.8f, 0.05f, 0.05f}, false);
  }
  for (float outward : {-1.0f, 1.0f}) {
    // For a body 1.8 wide the wheel centres lie at 0.85 from the middle; with a width of 0.24 the
    // wheels reach 0.97, which is 0.07 beyond the side.
    const float x = outward * (body.x / 2 - 0.05f);
    for (float z : {-half * 0.65f, half * 0.65f}) {
      // Only the wheels differ between near and far. Their centre height of 0.33 is half the
      // diameter, so both kinds touch the ground.
      if (far) AddFarWheel(m, {x, 0.33f, z}, 0.66f, 0.24f, outward);
      else AddWheel(m, {x, 0.33f, z}, 0.66f, 0.24f);
    }
  }
  return m;
}

MeshData Sedan(bool far) { return Saloon({1.8f, 0.6f, 4.2f}, {0.0f, 0.5f, 2.1f}, -0.2f, far); }
// The short cabin sits well forward, from z = 0.8 to 1.9 on a body that ends at 2.2.
MeshData Van(bool far) { return Saloon({1.9f, 1.1f, 4.4f}, {0.0f, 0.45f, 1.1f}, 1.35f, far); }
MeshData Hatchback(bool far) { return Saloon({1.7f, 0.6f, 3.8f}, {0.0f, 0.52f, 2.2f}, -0.5f, far); }

MeshData Bike() {
  MeshData m;
  for (float z : {-0.7f, 0.7f}) AddWheel(m, {0, 0.33f, z}, 0.66f, 0.12f);
  m.Append(Box(), Place({0, 0.78f, 0.1f}, {0.32f, 0.34f, 0.8f}), Vec3{1}, true);
  m.Append(Box(), Place({0, 0.5f, -0.05f}, {0.28f, 0.3f, 0.5f}), kSteel, false);
  m.Append(Box(), Place({0, 0.96f, -0.4f}, {0.28f, 0.1f, 0.6f}), kDark, false);
  m.Append(Box(), Place({0, 0.7f, 0.62f}, {0.07f, 0.75f, 0.07f}, {-20, 0, 0}), kSteel, false);
  m.Append(Box(), Place({0, 1.06f, 0.5f}, {0.72f, 0.05f, 0.05f}), kDark, false);
  m.Append(Box(), Place({0, 0.95f, 0.66f}, {0.16f, 0.12f, 0.06f}), kLamp, false);
  return m;
}

MeshData Helicopter() {
  MeshData m;
  m.Append(Sphere(), Place({0, 1.5f, 0}, {1.8f, 1.6f, 3.6f}), Vec3{1}, true);
  // The glass reaches z = 1.9 and the hull only 1.8, so it shows at the nose.
  m.Append(Sphere(), Place({0, 1.65f, 1.25f}, {1.4f, 1.0f, 1.3f}), kGlass, false);
  m.Append(Box(), Place({0, 1.75f, -3.0f}, {0.3f, 0.3f, 3.2f}), Vec3{1}, true);
  m.Append(Box(), Place({0, 2.2f, -4.5f}, {0.08f, 0.9f, 0.6f}), Vec3{1}, true);
  m.Append(Box(), Place({0.12f, 2.0f, -4.55f}, {0.04f, 1.2f, 0.12f}), kDark, false);
  m.Append(Cylinder(), Place({0, 2.45f, 0}, {0.2f, 0.4f, 0.2f}), kSteel, false);
  // The rotor is two crossed bars of one colour, so their overlap at the hub cannot show. They
  // belong to this mesh and do not turn by themselves.
  m.Append(Box(), Place({0, 2.65f, 0}, {9.0f, 0.05f, 0.3f}), kDark, false);
  m.Append(Box(), Place({0, 2.65f, 0}, {0.3f, 0.05f, 9.0f}), kDark, false);
  for (float x : {-0.8f, 0.8f}) {
    m.Append(Box(), Place({x, 0.05f, 0}, {0.1f, 0.1f, 3.0f}), kDark, false);
    for (float z : {-0.8f, 0.8f}) m.Append(Box(), Place({x * 0.9f, 0.35f, z}, {0.08f, 0.6f, 0.08f}), kDark, false);
  }
  return m;
}

// the turret's mesh is about the turret object's origin, this high on the hull
constexpr float kTurretHeight = 1.9f;

MeshData TankHull() {
  MeshData m;
  m.Append(Box(), Place({0, 0.95f, 0}, {3.2f, 0.9f, 6.0f}), Vec3{1}, true);
  // The tracks reach 0.2 into the hull's sides, which leaves no gap between them.
  for (float x : {-1.75f, 1.75f}) m.Append(Box(), Place({x, 0.55f, 0}, {0.7f, 0.9f, 6.3f}), kDark, false);
  return m;
}

MeshData TankTurret() {
  MeshData m;
  // The box's underside is 0.5 below the origin. With the turret placed at 1.9 that is 1.4,
  // exactly the hull's top, so the two heights must change together.
  m.Append(Box(), Place({0, -0.15f, -0.2f}, {2.1f, 0.7f, 2.6f}), Vec3{1}, true);
  // The barrel runs from z = 1.0 to 4.2 and starts 0.1 inside the turret's front face.
  m.Append(Cylinder(), Place({0, -0.1f, 2.6f}, {0.22f, 3.2f, 0.22f}, {90, 0, 0}), Vec3{0.8f}, true);
  return m;
}

MeshData Tank() {
  MeshData m = TankHull();
  // Append repaints the whole part, so the barrel's grey is replaced by tinted white in the
  // one-piece tank.
  m.Append(TankTurret(), Place({0, kTurretHeight, 0}, Vec3{1}), Vec3{1}, true);
  return m;
}

const Vec3 kShirt{0.22f, 0.32f, 0.62f}, kTrousers{0.1f, 0.12f, 0.25f}, kSkin{0.88f, 0.7f, 0.56f};
// joints on the standing officer; each limb hangs from its joint down -Y
constexpr float kHipHeight = 0.86f, kHipSide = 0.12f, kThigh = 0.43f;
// OfficerPieces hangs the moving limbs from these joints, and FarPasserBy places its straight
// limbs by the same numbers.
constexpr float kShoulderHeight = 1.5f, kShoulderSide = 0.33f;

MeshData OfficerBody() {
  MeshData m;
  // The box spans 0.86 to 1.54, so its underside meets the hip joints.
  m.Append(Box(), Place({0, 1.2f, 0}, {0.5f, 0.68f, 0.3f}), kShirt, true);
  return m;
}

MeshData OfficerHead() {
  MeshData m;
  m.Append(Sphere(), Place({0, 1.68f, 0}, Vec3{0.28f}), kSkin, false);
  m.Append(Cylinder(), Place({0, 1.83f, 0}, {0.3f, 0.1f, 0.3f}), kTrousers, false);
  m.Append(Box(), Place({0, 1.79f, 0.15f}, {0.3f, 0.03f, 0.16f}), kDark, false);
  return m;
}

MeshData OfficerArm() {
  MeshData m;
  // The sleeve starts 0.02 above the joint and ends at -0.58, where the hand begins. The mesh's
  // origin is the shoulder, so a turn swings the whole arm about it.
  m.Append(Box(), Place({0, -0.28f, 0}, {0.14f, 0.6f, 0.16f}), kShirt, true);
  m.Append(Box(), Place({0, -0.64f, 0}, Vec3{0.12f}), kSkin, false);
  return m;
}

// thigh and shin alike
MeshData OfficerLeg() {
  MeshData m;
  // Hanging from 0 to -0.43, two of these reach from the hip at 0.86 exactly to the ground.
  m.Append(Box(), Place({0, -kThigh * 0.5f, 0}, {0.2f, kThigh, 0.25f}), kTrousers, true);
  return m;
}

Mat4 Pitch(float degrees) { return glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3{1, 0, 0}); }

MeshData Officer() {
  MeshData m;
  // Goes back through BuildNamedMesh for the pieces. Their names must exist in Builders, as the
  // result is dereferenced unchecked, and none may be "officer", which would recurse without end.
  for (const MeshPiece& piece : OfficerPieces(OfficerPose{}))
    m.Append(*BuildNamedMesh(piece.mesh), piece.placement, Vec3{1}, true);
  return m;
}

// bareheaded, with hair; coarser than the officer's, as there are a couple of hundred of them
MeshData PasserByHead() {
  MeshData m;
  m.Append(Sphere(8, 5), Place({0, 1.68f, 0}, Vec3{0.28f}), kSkin, false);
  m.Append(Box(), Place({0, 1.79f, -0.02f}, {0.27f, 0.08f, 0.27f}), kDark, false);
  return m;
}

MeshData PasserBy() {
  MeshData m;
  // A negative stride asks for the standing pose.
  for (const MeshPiece& piece : PasserByPieces(-1.0f))
    m.Append(*BuildNamedMesh(piece.mesh), piece.placement, Vec3{1}, true);
  return m;
}

// The standing model in one piece, coarser: a rounder head of fewer faces, and each arm and
// leg one straight box. Like the whole model, it takes the clothes' colour all over.
MeshData FarPasserBy() {
  MeshData m;
  const auto part = [&](const MeshData& shape, Vec3 at, Vec3 size) { m.Append(shape, Place(at, size), Vec3{1}, true); };
  part(Box(), {0, 1.2f, 0}, {0.5f, 0.68f, 0.3f});
  part(Sphere(6, 4), {0, 1.68f, 0}, Vec3{0.28f});
  part(Box(), {0, 1.79f, -0.02f}, {0.27f, 0.08f, 0.27f});
  for (float side : {-1.0f, 1.0f}) {
    // The one box spans 0.80 to 1.52, the same as sleeve and hand together on the jointed figure,
    // so the outline holds when the models are exchanged.
    part(Box(), {side * kShoulderSide, kShoulderHeight - 0.34f, 0}, {0.14f, 0.72f, 0.16f});
    part(Box(), {side * kHipSide, kHipHeight - kThigh, 0}, {0.2f, 2.0f * kThigh, 0.25f});
  }
  return m;
}

MeshData Tree() {
  MeshData m;
  m.Append(Cylinder(), Place({0, 1.0f, 0}, {0.3f, 2.0f, 0.3f}), {0.4f, 0.27f, 0.15f}, false);
  // The crown starts at 1.7 and the trunk ends at 2.0, so the trunk's top is hidden inside it.
  m.Append(Sphere(), Place({0, 3.0f, 0}, {2.4f, 2.6f, 2.4f}), {0.22f, 0.5f, 0.2f}, true);
  return m;
}

MeshData LampPost() {
  MeshData m;
  m.Append(Cylinder(), Place({0, 2.5f, 0}, {0.15f, 5.0f, 0.15f}), kSteel, true);
  m.Append(Box(), Place({0, 4.95f, 0.55f}, {0.1f, 0.1f, 1.2f}), kSteel, true);
  // The lamp hangs under the arm's far end, overlapping it by 0.025 in height.
  m.Append(Box(), Place({0, 4.85f, 1.1f}, {0.35f, 0.15f, 0.5f}), kLamp, false);
  return m;
}

MeshData Building() {
  MeshData m;
  m.Append(Box(), Place({0, 10.0f, 0}, {10.0f, 20.0f, 10.0f}), {0.78f, 0.74f, 0.7f}, true);
  // The six window bands are centred at 2.5, 5.5 and so on up to 17.5. They are solid boxes round
  // the whole tower, 0.05 proud of the walls on each side, so the walls do not cover them.
  for (int floor = 0; floor < 6; ++floor)
    m.Append(Box(), Place({0, 2.5f + 3.0f * static_cast<float>(floor), 0}, {10.1f, 1.4f, 10.1f}), kGlass, false);
  m.Append(Box(), Place({0, 20.1f, 0}, {10.3f, 0.4f, 10.3f}), Vec3{0.6f}, true);
  return m;
}

const std::map<std::string, std::function<MeshData()>, std::less<>>& Builders() {
  // Keys must be lower case, because lookups go through Key. Shapes whose parameters have defaults
  // need a lambda, since a function pointer does not carry default arguments.
  static const std::map<std::string, std::function<MeshData()>, std::less<>> builders = {
      {"box", Box},
      {"cube", Box},
      {"plane", Plane},
      {"quad", Quad},
      {"disc", [] { return Disc(); }},
      {"sphere", [] { return Sphere(); }},
      {"cylinder", [] { return Cylinder(); }},
      {"cone", [] { return Cone(); }},
      {"capsule", [] { return Capsule(); }},
      {"car", Car},
      {"sedan", [] { return Sedan(false); }},
      {"van", [] { return Van(false); }},
      {"hatchback", [] { return Hatchback(false); }},
      {"far sedan", [] { return Sedan(true); }},
      {"far van", [] { return Van(true); }},
      {"far hatchback", [] { return Hatchback(true); }},
      {"bike", Bike},
      {"helicopter", Helicopter},
      {"tank", Tank},
      {"tank hull", TankHull},
      {"tank turret", TankTurret},
      {"officer", Officer},
      {"passer-by", PasserBy},
      {"passer-by head", PasserByHead},
      {"far passer-by", FarPasserBy},
      {"officer body", OfficerBody},
      {"officer head", OfficerHead},
      {"officer arm", OfficerArm},
      {"officer leg", OfficerLeg},
      {"tree", Tree},
      {"lamp post", LampPost},
      {"building", Building},
  };
  return builders;
}

}  // namespace

void MeshData::Append(const MeshData& part, const Mat4& placement, Vec3 color, bool tinted) {
  // The part's indices count from its own first vertex, so they are shifted by the vertices
  // already here.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals upright on stretched surfaces: scaling x by 2 turns the
  // direction (1, 1, 0) into (0.5, 1, 0). A size of 0 on any axis has no inverse, so placements
  // must avoid it.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (Vertex vertex : part.vertices) {
    vertex.position = Vec3(placement * engine::Vec4(vertex.position, 1.0f));
    vertex.normal = glm::normalize(normalMatrix * vertex.normal);
    // The given colour replaces whatever the part's vertices had, so a model appended whole loses
    // its separate colours.
    vertex.color[0] = ToByte(color.r);
    vertex.color[1] = ToByte(color.g);
    vertex.color[2] = ToByte(color.b);
    // The fourth byte carries the tint flag, not an opacity.
    vertex.color[3] = tinted ? 255 : 0;
    vertices.push_back(vertex);
  }
  // A mirroring placement turns the triangles inside out, so two corners are exchanged to keep
  // them facing outwards.
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    indices.push_back(base + part.indices[i]);
    indices.push_back(base + part.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + part.indices[i + (mirrored ? 1 : 2)]);
  }
}

MeshData Box() {
  MeshData m;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {-1.0f, 1.0f}) {
      const Vec3 normal = axes[a] * sign;
      // The other two axes follow in cyclic order. Faces share no vertices, giving 24 in all,
      // because a corner needs a different normal for each of its three faces.
      AddFace(m, normal * 0.5f, axes[(a + 1) % 3] * 0.5f, axes[(a + 2) % 3] * 0.5f, normal);
    }
  return m;
}

MeshData Plane() {
  MeshData m;
  AddFace(m, Vec3{0.0f}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
  return m;
}

MeshData Quad() {
  MeshData m;
  AddFace(m, Vec3{0.0f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return m;
}

MeshData Disc(int segments) {
  MeshData m;
  AddDisc(m, 0.0f, 0.5f, {0, 1, 0}, segments);
  return m;
}

MeshData Lathe(const std::vector<LatheRing>& rings, int segments) {
  // The rings must not be empty and must go from top to bottom; segments must be above 0.
  MeshData m;
  AddLathe(m, rings, segments);
  return m;
}

MeshData Sphere(int segments, int rings) {
  std::vector<LatheRing> lathe;
  for (int i = 0; i <= rings; ++i) {
    // Goes from the top pole at 0 to the bottom one at pi. With a radius of 0.5, the normal is
    // simply the position's direction.
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    lathe.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  return Lathe(lathe, segments);
}

MeshData Cylinder(int segments) {
  MeshData m;
  AddLathe(m, {{0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}}, segments);
  // The caps bring their own rim vertices, since their normals differ from the side's and the edge
  // should stay sharp.
  AddDisc(m, 0.5f, 0.5f, {0, 1, 0}, segments);
  AddDisc(m, -0.5f, 0.5f, {0, -1, 0}, segments);
  return m;
}

// The tip is a ring of radius 0 and not one shared vertex, so each segment keeps its own slant
// normal there.
MeshData Cone(int segments) {
  MeshData m;
  // slant normal of a cone 1 high with radius 0.5: out * 1, up * 0.5 (before normalising)
  AddLathe(m, {{0.5f, 0.0f, 0.5f, 1.0f}, {-0.5f, 0.5f, 0.5f, 1.0f}}, segments);
  AddDisc(m, -0.5f, 0.5f, {0, -1, 0}, segments);
  return m;
}

MeshData Capsule(int segments, int rings) {
  MeshData m;
  std::vector<LatheRing> lathe;
  // The two halves meet as equator rings at y = 0.5 and -0.5, and joining those gives the straight
  // side; the whole is 2 high. `rings` must be at least 2, because each half divides by its own
  // count of steps.
  AddHemisphere(lathe, rings / 2, 0.5f, true);
  AddHemisphere(lathe, rings / 2, -0.5f, false);
  AddLathe(m, lathe, segments);
  return m;
}

namespace {
std::string Key(std::string_view name) {
  std::string key(name);
  // tolower is undefined for negative values other than EOF, so the characters are passed as
  // unsigned.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}
}  // namespace

bool CastsBlobShadow(std::string_view name) {
  // Names outside the list, such as "building" or "far sedan", give false.
  const std::string key = Key(name);
  return key == "car" || key == "sedan" || key == "van" || key == "hatchback" || key == "bike" || key == "tank" || key == "tank hull" || key == "officer" || key == "tree" ||
         key == "lamp post";
}

std::string FarModel(std::string_view name) {
  const std::string key = Key(name);
  // The result is again a name in Builders. A far name is not in the list, so asking again with it
  // gives the empty string, meaning there is no coarser model.
  if (key == "sedan" || key == "van" || key == "hatchback" || key == "passer-by") return "far " + key;
  return {};
}

std::optional<ModelBox> SolidCore(std::string_view name) {
  const std::string key = Key(name);
  // the walls without the window bands and the roof's rim, which stand out a little
  if (key == "building") return ModelBox{{0.0f, 10.0f, 0.0f}, {5.0f, 10.0f, 5.0f}};
  // The second vector holds half extents: 0.5 for the unit cube, as 5, 10, 5 are for the building
  // of 10 by 20 by 10 above.
  if (key == "box" || key == "cube") return ModelBox{Vec3{0.0f}, Vec3{0.5f}};
  return std::nullopt;
}

OfficerPose PoseOfficer(std::string_view state, float normalizedTime, float forward, bool inCar, bool onBike) {
  // Angles are in degrees, with positive hips and shoulders swinging forward. The car takes
  // precedence over the bike, and both over walking, which also serves any state not named here.
  OfficerPose pose;
  if (inCar || state == "Drive Car") {
    // The knee undoes the hip's 85 degrees, so the thighs lie nearly level and the shins hang
    // straight down.
    pose.hip[0] = pose.hip[1] = 85.0f;
    pose.knee[0] = pose.knee[1] = 85.0f;
    pose.shoulder[0] = pose.shoulder[1] = 45.0f;
  } else if (onBike || state == "Drive Bike" || state == "Ride") {
    pose.hip[0] = pose.hip[1] = 55.0f;
    pose.knee[0] = pose.knee[1] = 80.0f;
    pose.legSpread = 14.0f;
    pose.shoulder[0] = pose.shoulder[1] = 60.0f;
  } else {
    // legs swing opposite each other and each arm against its leg; the knee bends as the leg
    // swings back, so the foot clears the ground on the way forward
    const float swing = 55.0f * std::clamp(forward, 0.0f, 1.0f) * std::sin(2.0f * kPi * normalizedTime);
    // At a quarter of the cycle and full speed the swing is 55: the left hip is at 55 with a
    // straight knee, the right at -55 with its knee at 66, and the shoulders at -44 and 44. With
    // `forward` at 0 the figure stands still.
    for (int side = 0; side < 2; ++side) {
      const float hip = side == 0 ? swing : -swing;
      pose.hip[side] = hip;
      pose.knee[side] = std::max(0.0f, -hip) * 1.2f;
      pose.shoulder[side] = -hip * 0.8f;
    }
  }
  return pose;
}

std::vector<MeshPiece> OfficerPieces(const OfficerPose& pose) {
  // Body and head are modelled at their height on the figure, so they need no placement; only the
  // limbs are moved to their joints.
  std::vector<MeshPiece> pieces = {{"officer body", Mat4(1.0f)}, {"officer head", Mat4(1.0f)}};
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? -1.0f : 1.0f;  // left is -X
    // a turn about +X swings a hanging limb backwards, so forward is a negative turn
    const Mat4 shoulder = glm::translate(Mat4(1.0f), {sign * kShoulderSide, kShoulderHeight, 0});
    pieces.push_back({"officer arm", shoulder * Pitch(-pose.shoulder[side])});
    // The pitch acts first, about the hip, then the spread tilts the leg outwards on its own side,
    // and the move to the hip comes last.
    const Mat4 thigh = glm::translate(Mat4(1.0f), {sign * kHipSide, kHipHeight, 0}) *
                       glm::rotate(Mat4(1.0f), glm::radians(sign * pose.legSpread), Vec3{0, 0, 1}) * Pitch(-pose.hip[side]);
    pieces.push_back({"officer leg", thigh});
    // The shin is placed in the thigh's frame, at its lower end, so it follows the hip. The knee's
    // positive turn bends it backwards.
    pieces.push_back({"officer leg", thigh * glm::translate(Mat4(1.0f), {0, -kThigh, 0}) * Pitch(pose.knee[side])});
  }
  return pieces;
}

std::vector<MeshPiece> PasserByPieces(float stride) {
  // The stride is the place in the walking cycle, with 0.25 as the widest step; below 0 the
  // forward speed is 0, so the time no longer matters.
  std::vector<MeshPiece> pieces = OfficerPieces(PoseOfficer("Walk", std::max(stride, 0.0f), stride >= 0.0f ? 1.0f : 0.0f, false, false));
  for (MeshPiece& piece : pieces)
    if (piece.mesh == "officer head") piece.mesh = "passer-by head";
  return pieces;
}

std::optional<MeshData> BuildNamedMesh(std::string_view name) {
  const auto found = Builders().find(Key(name));
  if (found == Builders().end()) return std::nullopt;
  // The mesh is built anew on each call, so a caller that needs it often should keep the result.
  return found->second();
}

const std::vector<std::string>& NamedMeshes() {
  // Filled once, on the first call, in the map's sorted order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& [name, builder] : Builders()) list.push_back(name);
    return list;
  }();
  return names;
}

}  // namespace render
