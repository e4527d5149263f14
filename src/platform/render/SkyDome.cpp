#include "platform/render/SkyDome.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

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

struct Dome {
  std::vector<Vec3> directions;
  std::vector<std::uint16_t> indices;
};

Dome BuildDome() {
  std::vector<float> heights;  // the rings' sine of elevation, bottom up
  for (int ring = kRingsBelow; ring >= 1; --ring) heights.push_back(-static_cast<float>(ring) / (6.0f * kRingsBelow));
  for (int ring = 0; ring <= kRingsAbove; ++ring) {
    const float root = static_cast<float>(ring) / kRingsAbove;
    heights.push_back(root * root);
  }
  Dome dome;
  const int columns = kSegments + 1;
  for (const float y : heights) {
    const float across = std::sqrt(std::max(0.0f, 1.0f - y * y));
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float angle = 6.2831853f * static_cast<float>(segment) / kSegments;
      dome.directions.emplace_back(across * std::cos(angle), y, across * std::sin(angle));
    }
  }
  for (std::size_t ring = 0; ring + 1 < heights.size(); ++ring)
    for (int segment = 0; segment < kSegments; ++segment) {
      const auto low = static_cast<std::uint16_t>(ring * columns + segment), high = static_cast<std::uint16_t>(low + columns);
      // seen from inside, counter-clockwise
      dome.indices.insert(dome.indices.end(), {low, high, static_cast<std::uint16_t>(low + 1), static_cast<std::uint16_t>(low + 1),
                                               high, static_cast<std::uint16_t>(high + 1)});
    }
  return dome;
}

}  // namespace

SkyDome::SkyDome(bool gles) : program_("sky", kVertex, kFragment, gles) {
  const Dome dome = BuildDome();
  count_ = static_cast<GLsizei>(dome.indices.size());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.directions.size() * sizeof(Vec3)), dome.directions.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ebo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.indices.size() * sizeof(std::uint16_t)), dome.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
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
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_SHORT, nullptr);
  glDepthMask(GL_TRUE);
}

}  // namespace render
