// Built meshes: every name draws something closed to the eye, and faces wind the way the
// renderer culls (a wrong winding shows the inside of a model or nothing at all).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Meshes.h"

namespace {

using engine::Vec3;

// Goes through the renderer's own list of names, so a mesh added there is tested without a change
// here. Bad triangles are counted and reported once per mesh instead of one failure each.
TEST(MeshesTest, EveryNamedMeshHasFrontFacesOutwardAndUnitNormals) {
  for (const std::string& name : render::NamedMeshes()) {
    SCOPED_TRACE(name);
    const auto mesh = render::BuildNamedMesh(name);
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    int wrong = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      ASSERT_LT(mesh->indices[i + 2], mesh->vertices.size());
      const auto& a = mesh->vertices[mesh->indices[i]];
      const auto& b = mesh->vertices[mesh->indices[i + 1]];
      const auto& c = mesh->vertices[mesh->indices[i + 2]];
      // For a face seen from -z with corners (0,0,0), (1,0,0), (1,1,0) this is (0, 0, 1), while
      // the outward normals are (0, 0, -1). The dot product with their sum is -3, so the face is
      // right. Triangles with almost no area give about 0 and are not counted.
      const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
      // counter-clockwise on screen with x right, y up, z forward: the cross product points inwards
      if (glm::dot(facing, a.normal + b.normal + c.normal) > 1e-6f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (const auto& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
  }
}

// An unknown or empty name yields an empty result, so callers must test it before they use the
// mesh.
TEST(MeshesTest, NamesIgnoreCaseAndUnknownNamesBuildNothing) {
  EXPECT_TRUE(render::BuildNamedMesh("Cube"));
  EXPECT_TRUE(render::BuildNamedMesh("Lamp Post"));
  EXPECT_FALSE(render::BuildNamedMesh("Road Tile"));
  EXPECT_FALSE(render::BuildNamedMesh(""));
}

// Sizes are taken from the extremes of the vertex positions along each axis. Flat shapes must
// measure 0 across their thin axis, as the plane does in y.
TEST(MeshesTest, PrimitivesFillTheUnitSizesTheyPromise) {
  struct Case {
    const char* name;
    Vec3 size;
  };
  const Case cases[] = {{"box", {1, 1, 1}},    {"sphere", {1, 1, 1}},   {"cylinder", {1, 1, 1}},
                        {"cone", {1, 1, 1}},   {"capsule", {1, 2, 1}},  {"plane", {1, 0, 1}},  {"disc", {1, 0, 1}},
                        {"quad", {1, 1, 0}},   {"building", {10.3f, 20.3f, 10.3f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = render::BuildNamedMesh(c.name);
    Vec3 low{1e9f}, high{-1e9f};
    for (const auto& v : mesh->vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(high[axis] - low[axis], c.size[axis], 1e-3f) << "axis " << axis;
  }
}

// A scale of -1 along x reverses the order in which corners are seen, so Append has to turn the
// triangles round as well. Without that the product below would come out positive. One corner's
// normal is enough because the faces of a box are flat.
TEST(MeshesTest, MirroredPartsKeepTheirFacesOutward) {
  render::MeshData mirrored;
  mirrored.Append(render::Box(), glm::scale(engine::Mat4(1.0f), Vec3{-1.0f, 1.0f, 1.0f}), Vec3{1.0f}, true);
  for (std::size_t i = 0; i < mirrored.indices.size(); i += 3) {
    const auto& a = mirrored.vertices[mirrored.indices[i]];
    const auto& b = mirrored.vertices[mirrored.indices[i + 1]];
    const auto& c = mirrored.vertices[mirrored.indices[i + 2]];
    EXPECT_LT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
  }
}

}  // namespace
