#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/view/MeshView.h"
#include "platform/packages/camera/Camera.h"
#include "platform/render/Meshes.h"
#include "platform/render/Occluders.h"

namespace render {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Lighting and fog are worked out per vertex: the meshes are low-poly with a normal per
// face, so it looks the same as per pixel. Even the fog blend is done here, as a tint and a
// haze added to it (fog fades linearly across a face, so this matches a per-pixel blend):
// interpolated values are much of a software rasteriser's cost per pixel.
const char* const kLitVertexCommon = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// per object (instanced): placement, normal matrix, material colour, texture scale and offset
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iUvTransform;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
// places the vertex; the lit colour is tint * (texel or white) + haze
void LightAndFog(out vec4 tint, out vec3 haze) {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vec4 part = vec4(aColor.rgb, 1.0);
  vec4 color = mix(part, part * iColor, aColor.a);
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uLightDirection), 0.0);
  float fog = clamp((distance(world.xyz, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fog *= fog;
  tint = vec4(color.rgb * light * (1.0 - fog), color.a);
  haze = uFogColor * fog;
  gl_Position = uViewProjection * world;
}
)";

// The shared part fixes the attribute locations, so one vertex array layout serves the lit, plain
// and shadow programs alike.
std::string LitVertex(const char* main) { return kLitVertexCommon + std::string(main); }

// Also used by the shadow program, whose fragment shader needs the uv to measure the distance from
// the middle of the quad.
const char* const kTexturedVertexMain = R"(
out vec2 vUv;
out vec4 vTint;
out vec3 vHaze;
void main() {
  LightAndFog(vTint, vHaze);
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
}
)";

// The haze is added after the texel is multiplied in, so a dark texture still fades to the fog
// colour.
const char* const kLitFragment = R"(
in vec2 vUv;
in vec4 vTint;
in vec3 vHaze;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  fragColor = vec4(texel.rgb * vTint.rgb + vHaze, texel.a * vTint.a);
}
)";

// Objects without a texture (most of the city) come out of the vertex shader finished.
const char* const kPlainVertexMain = R"(
out vec4 vColor;
void main() {
  vec4 tint;
  vec3 haze;
  LightAndFog(tint, haze);
  vColor = vec4(tint.rgb + haze, tint.a);
}
)";

// The soft round shadow on the ground: its alpha falls off from the middle to the rim of
// the quad, worked out here rather than fetched from a texture, as it is a lot of pixels
// right under the camera.
const char* const kShadowFragment = R"(
in vec2 vUv;
in vec4 vTint;
in vec3 vHaze;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 offset = vUv * 2.0 - 1.0;
  float fade = max(0.0, 1.0 - dot(offset, offset));
  fragColor = vec4(vTint.rgb + vHaze, vTint.a * fade * fade);
}
)";

constexpr float kShadowDistance = 70.0f;
// further than this models with a coarser stand-in are drawn as that, and passers-by stand
// still: their detail and stride are a few pixels there
constexpr float kFarDistance = 30.0f;
// and further than this, in the haze, they are not drawn at all
constexpr float kPeopleDistance = 90.0f;
// towards the sun: high, from behind a camera looking along +Z, a little to the right
const Vec3 kSun = glm::normalize(Vec3{0.35f, 0.85f, -0.45f});

// Keeps one entry per distinct text, so a problem met on every frame is logged once; a message
// that contains a changed value counts as new.
void ReportOnce(const std::string& message) {
  static std::set<std::string> reported;
  if (reported.insert(message).second) engine::Log::Error(message);
}

// Planes of the view volume (ax + by + cz + d >= 0 inside), from the combined matrix.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  // glm stores columns first, so m[c][r] is column c, row r, and each row has to be gathered
  // across the columns.
  const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]},
      row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  // Each plane is one clip-space limit: row3 + row0 is -w <= x, row3 - row0 is x <= w, and so on
  // for y and z.
  std::array<Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // With unit normals the plane equation gives a distance in world units, which Draw compares with
  // a sphere's radius.
  for (Vec4& plane : planes) plane /= glm::length(Vec3(plane));
  return planes;
}

// `name` in lower case
bool IsNamed(const std::string& mesh, std::string_view name) {
  return std::equal(mesh.begin(), mesh.end(), name.begin(), name.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The animator that drives a model: on its object or the nearest ancestor; one without a
// graph counts as none.
engine::Animator* AnimatorOf(engine::SceneObject& object) {
  for (engine::Transform* t = &object.GetTransform(); t; t = t->GetParent())
    if (auto* animator = t->GetSceneObject().Get<engine::Animator>()) return animator->GetGraph() ? animator : nullptr;
  return nullptr;
}

// The animator must have a graph, which AnimatorOf guarantees for what it returns. A parameter
// that is absent or of another type reads as 0 or false.
OfficerPose PoseOf(engine::Animator& animator) {
  const engine::AnimatorGraph& graph = *animator.GetGraph();
  // only parameters the graph has, of the type read, so a leaner graph logs nothing
  auto has = [&](const char* name, engine::AnimatorParameterType type) {
    const int index = graph.FindParameter(name);
    return index >= 0 && graph.Parameters()[static_cast<std::size_t>(index)].type == type;
  };
  const float forward = has("Forward", engine::AnimatorParameterType::Float) ? animator.GetFloat("Forward") : 0.0f;
  const bool inCar = has("DriveCar", engine::AnimatorParameterType::Bool) && animator.GetBool("DriveCar");
  const bool onBike = has("DriveBike", engine::AnimatorParameterType::Bool) && animator.GetBool("DriveBike");
  const engine::AnimatorStateInfo state = animator.GetCurrentStateInfo();
  return PoseOfficer(state.name, state.normalizedTime, forward, inCar, onBike);
}

}  // namespace

struct SceneRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  Vec3 centre{0.0f};
  float radius = 0.0f;
  Vec3 size{0.0f};
  bool castsShadow = false;
  std::optional<ModelBox> solid;
  const GpuMesh* far = nullptr;  // its coarser stand-in, if it has one

  ModelBox Bounds() const { return {centre, size * 0.5f}; }

  explicit GpuMesh(const MeshData& data) {
    count = static_cast<GLsizei>(data.indices.size());
    // The limits start inside out, so the first vertex replaces both.
    Vec3 low{1e9f}, high{-1e9f};
    for (const Vertex& v : data.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    centre = (low + high) * 0.5f;
    size = high - low;
    // The sphere is centred on the bounding box, in mesh space. A cube with corners at -1 and 1
    // gets centre 0 and a radius of about 1.73.
    for (const Vertex& v : data.vertices) radius = std::max(radius, glm::distance(v.position, centre));
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ebo);
    // The element buffer binding is stored in the bound vertex array, so this has to come after
    // glBindVertexArray; drawing later binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised, so bytes 0..255 reach the shader as 0..1. The fourth one is not opacity: the
    // shader uses it as how far the material colour tints the vertex.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
  }
  ~GpuMesh() {
    glDeleteBuffers(1, &ebo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }
};

// Starts from the default view and takes over only usable camera settings. A bad field of view or
// bad clip planes keep their defaults and are reported, while position and rotation still apply;
// with no main camera the defaults are returned whole.
ViewPoint ViewPoint::Current() {
  ViewPoint view;
  const packages::Camera* camera = packages::Camera::Main();
  if (!camera) return view;
  const engine::Transform& transform = camera->GetTransform();
  view.position = transform.GetPosition();
  view.rotation = transform.GetRotation();
  const std::string path = transform.Path();
  if (camera->fieldOfView >= 1.0f && camera->fieldOfView <= 179.0f) view.fieldOfView = camera->fieldOfView;
  else ReportOnce("camera " + path + ": field of view " + std::to_string(camera->fieldOfView) + " is outside 1..179 degrees");
  // The two planes are accepted or refused as a pair, since a valid near plane is no use with a
  // far plane in front of it.
  if (camera->nearClipPlane > 0.0f && camera->farClipPlane > camera->nearClipPlane) {
    view.nearClip = camera->nearClipPlane;
    view.farClip = camera->farClipPlane;
  } else {
    ReportOnce("camera " + path + ": clip planes " + std::to_string(camera->nearClipPlane) + ".." +
               std::to_string(camera->farClipPlane) + " are not positive and increasing");
  }
  return view;
}

Mat4 ViewPoint::ViewProjection(float aspect) const {
  // Built from position and rotation alone, so a scale on the camera's object does not distort the
  // view.
  const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  // the engine looks along +Z, so the projection is the left-handed one, depth -1..1 as GL wants
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip) * glm::inverse(cameraToWorld);
}

// Keeps a reference to the textures, which must outlive this object. The instance buffer only gets
// its name here; Draw gives it storage each frame.
SceneRenderer::SceneRenderer(bool gles, Textures& textures)
    : textures_(textures),
      lit_("lit", LitVertex(kTexturedVertexMain).c_str(), kLitFragment, gles),
      plain_("plain", LitVertex(kPlainVertexMain).c_str(), kVertexColorFragment, gles),
      shadow_("shadow", LitVertex(kTexturedVertexMain).c_str(), kShadowFragment, gles),
      sky_(gles) {
  glGenBuffers(1, &instanceBuffer_);
}

SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &instanceBuffer_);
}

const SceneRenderer::GpuMesh* SceneRenderer::MeshFor(const std::string& name) {
  if (const auto found = meshes_.find(name); found != meshes_.end()) return found->second.get();
  std::unique_ptr<GpuMesh> mesh;
  if (const auto data = BuildNamedMesh(name)) {
    mesh = std::make_unique<GpuMesh>(*data);
    mesh->castsShadow = CastsBlobShadow(name);
    mesh->solid = SolidCore(name);
  } else {
    std::string known;
    for (const std::string& each : NamedMeshes()) known += (known.empty() ? "" : ", ") + each;
    engine::Log::Error("no mesh named \"" + name + "\": the renderer draws " + known);
  }
  GpuMesh* made = meshes_.emplace(name, std::move(mesh)).first->second.get();
  if (const std::string far = FarModel(name); made && !far.empty()) made->far = MeshFor(far);
  return made;
}

void SceneRenderer::Draw(Vec2 pixels) {
  drawn_ = 0;
  draws_ = 0;
  const ViewPoint view = ViewPoint::Current();
  const Mat4 viewProjection = view.ViewProjection(pixels.x / std::max(pixels.y, 1.0f));

  glDisable(GL_BLEND);

  struct Item {
    const GpuMesh* mesh;
    GLuint texture;
    float depth;
    Instance instance;
    const engine::SceneObject* owner;
  };
  std::vector<Item> opaque, blended, shadows;
  const GpuMesh* shadowMesh = MeshFor("plane");
  const auto planes = FrustumPlanes(viewProjection);
  const Vec3 forward = view.rotation * engine::Vectors::Forward;
  // the near plane's corners lie a little further than its middle: twice is plenty
  Occluders occluders(view.position, 2.0f * view.nearClip);
  for (const engine::MeshView* renderer : engine::MeshView::All()) {
    engine::SceneObject* object = &renderer->GetSceneObject();
    if (!renderer->IsEnabled() || renderer->mesh.empty() || object->GetScene() == engine::World::kStagingScene ||
        !object->IsActiveInHierarchy())
      continue;
    const GpuMesh* mesh = MeshFor(renderer->mesh);
    if (!mesh) continue;
    const Mat4 model = object->GetTransform().WorldMatrix();
    const GLuint texture = textures_.Get(renderer->texture.path);
    const Vec4 uvTransform(renderer->textureScale.x, renderer->textureScale.y, renderer->textureOffset.x, renderer->textureOffset.y);
    // returns the depth of the drawn piece, or nothing when it is out of view
    auto add = [&](const GpuMesh* piece, const Mat4& placed) -> std::optional<float> {
      const Vec3 centre = Vec3(placed * Vec4(piece->centre, 1.0f));
      const float scale = std::max({glm::length(Vec3(placed[0])), glm::length(Vec3(placed[1])), glm::length(Vec3(placed[2]))});
      const float radius = piece->radius * scale;
      if (std::any_of(planes.begin(), planes.end(), [&](const Vec4& p) { return glm::dot(Vec3(p), centre) + p.w < -radius; }))
        return std::nullopt;
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(placed)));
      const Item item{piece, texture, glm::dot(centre - view.position, forward), {placed, normal, renderer->color, uvTransform}, object};
      const bool opaqueItem = renderer->color.a >= 0.999f;
      (opaqueItem ? opaque : blended).push_back(item);
      if (opaqueItem && piece->solid) occluders.Add(placed, *piece->solid, object);
      return item.depth;
    };
    engine::Animator* animator = IsNamed(renderer->mesh, "officer") ? AnimatorOf(*object) : nullptr;
    std::optional<float> depth;
    const auto addPieces = [&](const std::vector<MeshPiece>& pieces) {
      for (const MeshPiece& piece : pieces)
        if (const GpuMesh* part = MeshFor(piece.mesh)) depth = std::max(depth, add(part, model * piece.placement));
    };
    if (animator) addPieces(OfficerPieces(PoseOf(*animator)));
    else {
      const float distance = glm::distance(Vec3(model[3]), view.position);
      const GpuMesh* seen = distance >= kFarDistance && mesh->far ? mesh->far : mesh;
      if (!IsNamed(renderer->mesh, "passer-by")) depth = add(seen, model);
      else if (distance < kFarDistance) addPieces(PasserByPieces(renderer->stride));
      else if (distance < kPeopleDistance) depth = add(seen, model);
    }
    if (!depth) continue;
    // shadows fade out with distance, where they would be a few pixels anyway
    const float shadow = 0.45f * std::clamp(1.0f - *depth / kShadowDistance, 0.0f, 1.0f);
    if (mesh->castsShadow && shadowMesh && shadow > 0.0f) {
      // flat on the ground at the model's feet, turned and stretched with it
      const float margin = 1.3f;
      Mat4 flat(1.0f);
      flat[0] = Vec4(model[0].x, 0.0f, model[0].z, 0.0f) * mesh->size.x * margin;
      flat[2] = Vec4(model[2].x, 0.0f, model[2].z, 0.0f) * mesh->size.z * margin;
      flat[3] = Vec4(model[3].x, model[3].y + 0.03f, model[3].z, 1.0f);
      shadows.push_back({shadowMesh, textures_.White(), *depth, {flat, glm::mat3(1.0f), Vec4(0, 0, 0, shadow), Vec4(1, 1, 0, 0)}, object});
    }
  }
  const auto hidden = [&](const Item& item) { return occluders.Hide(item.instance.model, item.mesh->Bounds(), item.owner); };
  for (auto* items : {&opaque, &blended, &shadows}) std::erase_if(*items, hidden);
  // one instanced draw per mesh and texture. Opaque: the nearest groups first, and each group
  // near to far, so the depth test rejects hidden pixels before they are shaded. Blended: the
  // farthest groups first, each far to near; pieces of two groups that overlap may blend in
  // the other order, which costs nothing to see and saves a draw per piece.
  const auto group = [](std::vector<Item>& items, bool nearFirst) {
    std::sort(items.begin(), items.end(),
              [nearFirst](const Item& a, const Item& b) { return nearFirst ? a.depth < b.depth : a.depth > b.depth; });
    std::map<std::pair<const GpuMesh*, GLuint>, std::size_t> groupOrder;
    for (const Item& item : items) groupOrder.emplace(std::make_pair(item.mesh, item.texture), groupOrder.size());
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
      return groupOrder.at({a.mesh, a.texture}) < groupOrder.at({b.mesh, b.texture});
    });
  };
  group(opaque, true);
  group(blended, false);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  const float fogEnd = std::min(view.farClip, 400.0f);
  for (const GlProgram* program : {&lit_, &plain_, &shadow_}) {
    glUseProgram(program->Id());
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program->Uniform("uLightDirection"), 1, glm::value_ptr(kSun));
    glUniform3f(program->Uniform("uLightColor"), 0.85f, 0.82f, 0.75f);
    glUniform3f(program->Uniform("uSkyAmbient"), 0.42f, 0.46f, 0.55f);
    glUniform3f(program->Uniform("uGroundAmbient"), 0.24f, 0.22f, 0.2f);
    glUniform3fv(program->Uniform("uFogColor"), 1, glm::value_ptr(SkyDome::Horizon()));
    glUniform2f(program->Uniform("uFogRange"), fogEnd * 0.3f, fogEnd);
    glUniform3fv(program->Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
  }
  glUseProgram(lit_.Id());
  glUniform1i(lit_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  std::vector<Instance> instances;
  for (const auto* items : {&opaque, &shadows, &blended})
    for (const Item& item : *items) instances.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
  std::size_t first = 0;
  // draws runs of items that share mesh and texture
  GLuint inUse = 0;
  // `only` draws them all with one program, else an untextured piece takes the plain one
  auto drawAll = [&](const std::vector<Item>& items, bool count, const GlProgram* only = nullptr) {
    // a program that did not build skips its items, and the instances stay in step
    const bool drawable = lit_.Ok() && (!only || only->Ok());
    for (std::size_t i = 0; drawable && i < items.size();) {
      std::size_t end = i + 1;
      while (end < items.size() && items[end].mesh == items[i].mesh && items[end].texture == items[i].texture) ++end;
      const GlProgram& program = only ? *only : items[i].texture == textures_.White() && plain_.Ok() ? plain_ : lit_;
      if (program.Id() != inUse) glUseProgram(inUse = program.Id());
      glBindVertexArray(items[i].mesh->vao);
      PointInstances(first + i);
      glBindTexture(GL_TEXTURE_2D, items[i].texture);
      glDrawElementsInstanced(GL_TRIANGLES, items[i].mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - i));
      if (count) drawn_ += static_cast<int>(end - i);
      ++draws_;
      i = end;
    }
    first += items.size();
  };
  drawAll(opaque, true);
  sky_.Draw(view.position, viewProjection);
  inUse = 0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawAll(shadows, false, &shadow_);
  drawAll(blended, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Points the bound vertex array's per-instance attributes at record `first` of the instance
// buffer. The offset goes into the pointers because OpenGL 3.3 and ES 3.0 have no instanced draw
// call with a base instance.
void SceneRenderer::PointInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = first * sizeof(Instance);
  auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // An attribute holds at most four floats, so the matrices are passed column by column: the model
  // in locations 4 to 7, the normal matrix in 8 to 10. These numbers must match the layout in the
  // vertex shader.
  for (GLuint column = 0; column < 4; ++column) attribute(4 + column, 4, offsetof(Instance, model) + column * sizeof(Vec4));
  for (GLuint column = 0; column < 3; ++column) attribute(8 + column, 3, offsetof(Instance, normal) + column * sizeof(Vec3));
  attribute(11, 4, offsetof(Instance, color));
  attribute(12, 4, offsetof(Instance, uvTransform));
}

}  // namespace render
