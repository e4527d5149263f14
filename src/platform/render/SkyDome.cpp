#include "platform/render/SkyDome.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Meshes.h"

namespace render {

using engine::Vec3;

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
void main() {
  float up = aDirection.y;
  vColor = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up)) : mix(uHorizon, uGround, min(-up * 6.0, 1.0));
  // on the far plane, however far that is
  gl_Position = (uViewProjection * vec4(uCameraPosition + aDirection, 1.0)).xyww;
}
)";

const char* const kFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const Vec3 kZenith{0.32f, 0.52f, 0.82f};
const Vec3 kHorizon{0.74f, 0.82f, 0.9f};
const Vec3 kGroundHaze{0.5f, 0.52f, 0.5f};

constexpr int kSegments = 16;
// Above the horizon the colour follows the square root of the height of the view ray, so
// rings even in that root; below it, a few rings down to where the haze is complete.
constexpr int kRingsAbove = 16;
constexpr int kRingsBelow = 3;

// The dome on the unit sphere, so each vertex is its view direction; the normals go unused.
// Its rings run top down, which winds the faces to show from the camera inside it.
MeshData BuildDome() {
  std::vector<LatheRing> rings;
  const auto ring = [&](float y) { rings.push_back({y, std::sqrt(std::max(0.0f, 1.0f - y * y)), 0.0f, 0.0f}); };
  for (int above = kRingsAbove; above >= 0; --above) {
    const float root = static_cast<float>(above) / kRingsAbove;
    ring(root * root);
  }
  for (int below = 1; below <= kRingsBelow; ++below) ring(-static_cast<float>(below) / (6.0f * kRingsBelow));
  return Lathe(rings, kSegments);
}

}  // namespace

SkyDome::SkyDome(bool gles) : program_("sky", kVertex, kFragment, gles) {
  const MeshData dome = BuildDome();
  count_ = static_cast<GLsizei>(dome.indices.size());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.vertices.size() * sizeof(Vertex)), dome.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ebo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.indices.size() * sizeof(std::uint32_t)), dome.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glBindVertexArray(0);
}

SkyDome::~SkyDome() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

Vec3 SkyDome::Horizon() { return kHorizon; }

Vec3 SkyDome::Haze() { return kGroundHaze; }

void SkyDome::Draw(const Vec3& camera, const engine::Mat4& viewProjection) {
  if (!program_.Ok()) return;
  glDepthMask(GL_FALSE);
  glUseProgram(program_.Id());
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(camera));
  glUniform3fv(program_.Uniform("uZenith"), 1, glm::value_ptr(kZenith));
  glUniform3fv(program_.Uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform3fv(program_.Uniform("uGround"), 1, glm::value_ptr(kGroundHaze));
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
}

}  // namespace render
