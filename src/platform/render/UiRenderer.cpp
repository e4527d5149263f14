/*
 * Turns the UI trees of a world into triangles in pixels and draws them in painter's order: depth
 * testing is off, so whatever reaches Triangles later lies on top. Draw sets the GL state and the
 * frame's space_ and safeArea_, which the other drawing methods read, so they work only within a
 * call of it. DrawObject walks each tree and hands images, maps, arrows and texts to Triangles,
 * which gathers them in batch_ for as long as the texture stays the same. Flush sends the batch,
 * at each change of texture and once at the end. Text takes its texture from atlases_, filled on
 * demand per font and pixel size.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "platform/engine/content/Assets.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/ScreenPointer.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiOrder.h"
#include "platform/packages/ads/AdLayout.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/render/AdCards.h"
#include "platform/render/FillGeometry.h"
#include "platform/render/MapShapes.h"
#include "platform/render/PointerPlacement.h"
#include "platform/render/SceneRenderer.h"

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Positions arrive in pixels from the bottom left corner and are mapped to clip space: on a screen
// 1920 wide, x 480 becomes 480 / 1920 * 2 - 1 = -0.5.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// How a button or held control tints its image: held down, and switched off (not interactable).
const Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
const Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// UI units a text keeps from the screen's edges when its rectangle reaches past them.
constexpr float kScreenMargin = 16.0f;

// Once this many atlases exist (a lot of window resizing), they are all rebuilt on demand.
constexpr std::size_t kMaxAtlases = 48;

// Clamping comes first, since a value outside 0..1 would wrap in eight bits; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// From UI units to pixels. Both spaces have their origin at the bottom left, so scaling corner and
// size is enough.
Rect Scaled(const Rect& rect, float scale) { return {rect.min * scale, rect.size * scale}; }

// Two triangles that share the diagonal from a to c. The corner order is the same for every
// rectangle, so positions and texture coordinates made by two calls match index by index.
std::vector<Vec2> RectTriangles(const Rect& rect) {
  const Vec2 a = rect.min, c = rect.Max();
  return {a, {c.x, a.y}, c, a, c, {a.x, c.y}};
}

// The four copies an outline draws, around the original.
const Vec2 kOutlineSigns[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

// Needs a current GL context. The vertex array remembers the attribute layout, so Draw only has to
// bind it again.
UiRenderer::UiRenderer(bool gles, Textures& textures)
    : textures_(textures), program_("ui", kVertex, kFragment, gles), plain_("ui plain", kVertex, kVertexColorFragment, gles) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  // The attribute pointers below record the buffer bound at that moment, so this has to come
  // before them; their last argument is then an offset into the buffer.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE makes the shader see the bytes 0..255 as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

// The GL context must still be current here. The image textures belong to textures_ and are left
// alone.
UiRenderer::~UiRenderer() {
  for (const auto& [key, texture] : atlases_) glDeleteTextures(1, &texture);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::Draw(engine::World& world, const UiSpace& space, const PointerInput& pointers) {
  if (!program_.Ok()) return;
  space_ = space;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, and Flush may switch between the two in mid-frame, so both get
  // the screen size.
  for (const GlProgram* program : {&program_, &plain_}) {
    glUseProgram(program->Id());
    glUniform2f(program->Uniform("uScreen"), space.pixels.x, space.pixels.y);
  }
  glUseProgram(program_.Id());
  glUniform1i(program_.Uniform("uTexture"), 0);
  // Flush skips glUseProgram when this already names its program, so it has to agree with what GL
  // has bound as the frame starts.
  inUse_ = program_.Id();
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  safeArea_ = packages::SafeArea(world, space.Size());
  for (const engine::SceneObject* root : engine::UiRootsInDrawOrder(world)) DrawObject(*root, pointers);
  DrawAds(world);
  // The last batch has seen no change of texture after it, so it is sent here, while the vertex
  // array is still bound.
  Flush();
  glBindVertexArray(0);
}

// An inactive object hides its whole subtree. An object without a UiRect draws nothing itself, yet
// its children are still visited.
void UiRenderer::DrawObject(const engine::SceneObject& object, const PointerInput& pointers, Vec2 offset) {
  if (!object.IsActiveInHierarchy()) return;
  if (const auto* uiRect = object.Get<engine::UiRect>()) {
    Rect rect = Scaled(uiRect->GetScreenRect(space_.Size(), safeArea_), space_.scale);
    // DrawPointer gets the rectangle where layout put it, so its result replaces an inherited
    // offset instead of adding to it.
    if (const auto* pointer = object.Get<engine::ScreenPointer>(); pointer && pointer->IsEnabled())
      offset = DrawPointer(*pointer, rect);
    rect.min += offset;
    const auto* outline = object.Get<engine::Outline>();
    const bool outlined = outline && outline->IsEnabled();
    if (const auto* image = object.Get<engine::Image>(); image && image->IsEnabled()) {
      Color color = image->color;
      const auto* button = object.Get<engine::Button>();
      // Switched off wins over pressed, so a disabled button does not react to being held.
      if (button && button->IsEnabled() && !button->interactable) color *= kDisabledTint;
      else if (pointers.IsPressing(object)) color *= kPressedTint;
      // The shape lies in a unit square and serves as positions and texture coordinates alike, so
      // a partial fill crops the picture and does not squeeze it: u.x 0.25 in a rectangle 200 wide
      // is 50 pixels in and a quarter across the texture.
      std::vector<Vec2> unit = image->filled
                                   ? FillTriangles(image->fillShape, image->fillStart, image->fillClockwise, image->GetFillAmount())
                                   : RectTriangles({{0.0f, 0.0f}, {1.0f, 1.0f}});
      const GLuint texture = textures_.Get(image->sprite.path);
      // The parameter hides the outer offset, which rect.min already includes.
      auto placed = [&](Vec2 offset) {
        std::vector<Vec2> points;
        for (Vec2 u : unit) points.push_back(rect.min + u * rect.size + offset);
        return points;
      };
      if (outlined)
        for (Vec2 sign : kOutlineSigns) Triangles(texture, placed(sign * outline->distance * space_.scale), unit, outline->color);
      Triangles(texture, placed({0.0f, 0.0f}), unit, color);
    }
    if (const auto* map = object.Get<engine::UiMap>(); map && map->IsEnabled())
      for (const ColoredTriangles& shape : MapShapes(map->picture, rect, space_.scale))
        Triangles(textures_.White(), shape.points, std::vector<Vec2>(shape.points.size(), Vec2(0.5f)), shape.color);
    if (const auto* text = object.Get<engine::Text>(); text && text->IsEnabled() && !text->text.empty()) {
      const std::string font = text->font.IsSet() ? engine::Assets::FullPath(text->font.path) : Font::kDefaultFile;
      const float size = static_cast<float>(text->fontSize);
      // A text still being typed is laid out as the full sentence with only its first bytes shown,
      // so size and line breaks stay put as it grows: "Hel" towards "Hello" lays out "Hello" and
      // shows 3 bytes. If the text is no prefix of typingTowards, it is laid out and shown whole.
      const bool typing = text->typingTowards.starts_with(text->text);
      const std::string_view laidOut = typing ? std::string_view(text->typingTowards) : std::string_view(text->text);
      const std::size_t shown = typing ? text->text.size() : std::string_view::npos;
      // a rectangle wider than the screen (a phone held upright) lays its text out on screen,
      // a little clear of its edges
      const Vec2 margin{kScreenMargin * space_.scale};
      // With scale 1 on a screen 1080 wide, a rectangle from -200 to 1280 becomes 16 to 1064. One
      // that merely touches an edge is trimmed too, and one with nothing left after trimming keeps
      // its own place.
      const Vec2 low = glm::max(rect.min, margin), high = glm::min(rect.Max(), space_.pixels - margin);
      const Rect onScreen = high.x > low.x && high.y > low.y ? Rect{low, high - low} : rect;
      // Room for the four outline copies and the text, which goes in last to lie over them.
      std::array<TextCopy, std::size(kOutlineSigns) + 1> copies{};
      std::size_t count = 0;
      if (outlined)
        for (Vec2 sign : kOutlineSigns) copies[count++] = {outline->color, sign * outline->distance * space_.scale};
      copies[count++] = {text->color, {0.0f, 0.0f}};
      DrawText(laidOut, onScreen, size, text->alignment, font, std::span(copies.data(), count), shown);
    }
  }
  for (const engine::Transform* child : object.GetTransform().Children()) DrawObject(child->GetSceneObject(), pointers, offset);
}

// Works in pixels throughout. The arrow is drawn at once, so it lies beneath the object's own
// image, text and children, which are drawn after the return.
Vec2 UiRenderer::DrawPointer(const engine::ScreenPointer& pointer, const Rect& rect) {
  const engine::Transform* parent = pointer.GetTransform().GetParent();
  const auto* parentRect = parent ? parent->GetSceneObject().Get<engine::UiRect>() : nullptr;
  // the arrow keeps to the safe area too, clear of the banner
  const Rect bounds = Scaled(parentRect ? parentRect->GetScreenRect(space_.Size(), safeArea_) : safeArea_, space_.scale);
  const float s = space_.scale;
  // The same view as the 3D scene, with the aspect of the whole drawable; the lower bound of 1
  // avoids a division by zero.
  const engine::Mat4 viewProjection = ViewPoint::Current().ViewProjection(space_.pixels.x / std::max(1.0f, space_.pixels.y));
  const float length = pointer.arrowSize * s;
  // the arrow and its label stay inside the marker's rectangle, clear of the HUD around it
  const PointerPlacement placed =
      PlacePointer(pointer.target, viewProjection, space_.pixels, bounds, std::max(pointer.edgeMargin * s, length));
  // The direction turned a quarter counterclockwise: (1, 0) gives (0, 1). The lengths below are in
  // pixels provided the direction has length one.
  const Vec2 along = placed.direction, across{-along.y, along.x};
  // For a length of 50 the base lies 50 behind the tip and reaches 30 to either side. Growing by 3
  // moves the tip 3 ahead, the base to 53 behind and the sides to 33.
  auto arrow = [&](float grow) {
    const Vec2 tip = placed.tip + along * grow, back = placed.tip - along * (length + grow);
    return std::vector<Vec2>{tip, back + across * (length * 0.6f + grow), back - across * (length * 0.6f + grow)};
  };
  const std::vector<Vec2> uv{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
  // The larger dark arrow goes first and shows as a rim around the coloured one; its alpha follows
  // the pointer's, so both fade together.
  Triangles(textures_.White(), arrow(3.0f * s), uv, {0.0f, 0.0f, 0.0f, 0.6f * pointer.color.a});
  Triangles(textures_.White(), arrow(0.0f), uv, pointer.color);
  // the marker's own rectangle and its children sit behind the arrow, on the inner side
  const Vec2 half = rect.size * 0.5f;
  const Vec2 behind = placed.tip - along * (length * engine::ScreenPointer::kLabelBehind);
  // This clamps the centre of the rectangle. The inner max keeps the upper limit from falling
  // below the lower one, which clamp does not allow: bounds 0 to 100 with a rectangle 160 wide
  // give 80 for both limits.
  const Vec2 label = glm::clamp(behind, bounds.min + half, glm::max(bounds.Max() - half, bounds.min + half));
  return label - (rect.min + half);
}

// Ad layout comes in UI units and is scaled here. Without an ad service nothing is drawn; the
// full-screen card goes over the strips.
void UiRenderer::DrawAds(engine::World& world) {
  const auto* network = world.FindService<packages::AdNetwork>();
  if (!network) return;
  const Vec2 size = space_.Size();
  const float s = space_.scale;
  for (const packages::AdStrip& strip : packages::AdStrips(*network, size)) {
    const Rect rect = Scaled(strip.rect, s);
    FillRect(rect, {0.97f, 0.95f, 0.88f, 1.0f});
    FillRect({rect.min, {rect.size.x, 4.0f * s}}, {0.85f, 0.55f, 0.1f, 1.0f});
    DrawText(strip.label, rect, 36.0f, engine::TextAnchor::MiddleCenter, {0.2f, 0.2f, 0.2f, 1.0f});
  }
  const auto card = FullScreenCard(*network, world.Time().realSinceStart, size);
  if (!card) return;
  FillRect({{0.0f, 0.0f}, space_.pixels}, {0.0f, 0.0f, 0.0f, 0.8f});
  const Rect panel = Scaled(card->card, s);
  FillRect(panel, {0.13f, 0.16f, 0.24f, 1.0f});
  // a stand-in for the advertiser's artwork
  const Rect art{panel.min + Vec2{40.0f, 110.0f} * s, {panel.size.x - 80.0f * s, panel.size.y - 290.0f * s}};
  FillRect(art, {0.95f, 0.62f, 0.15f, 1.0f});
  FillRect({art.min + art.size * Vec2{0.1f, 0.2f}, art.size * Vec2{0.35f, 0.6f}}, {0.98f, 0.85f, 0.3f, 1.0f});
  DrawText("Your ad here", art, 64.0f, engine::TextAnchor::MiddleCenter, {0.15f, 0.1f, 0.05f, 1.0f});
  // the title stops short of the close control in the top right corner
  const float titleWidth = std::min(panel.size.x - 80.0f * s, card->close.min.x * s - panel.min.x - 64.0f * s);
  const Rect titleRow{{panel.min.x + 40.0f * s, panel.Max().y - 140.0f * s}, {titleWidth, 120.0f * s}};
  DrawText(card->title, titleRow, 44.0f, engine::TextAnchor::MiddleLeft, {1, 1, 1, 1});
  const Rect bar = Scaled(card->progressBar, s);
  FillRect(bar, {0.3f, 0.33f, 0.4f, 1.0f});
  FillRect({bar.min, {bar.size.x * card->progress, bar.size.y}}, {0.3f, 0.8f, 0.4f, 1.0f});
  const Rect countdownRow{{bar.min.x, bar.Max().y + 8.0f * s}, {bar.size.x, 50.0f * s}};
  DrawText(card->countdown, countdownRow, 32.0f, engine::TextAnchor::MiddleLeft, {0.85f, 0.88f, 0.95f, 1.0f});
  if (card->closeShown) {
    const Rect close = Scaled(card->close, s);
    FillRect(close, {0.9f, 0.9f, 0.92f, 1.0f});
    DrawText(card->closeLabel, close, 32.0f, engine::TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.12f, 1.0f});
  }
}

// Needs at least as many uvs as points. Invisible or empty shapes return before the texture is
// compared, so they do not split the batch.
void UiRenderer::Triangles(GLuint texture, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color) {
  if (color.a <= 0.0f || points.empty()) return;
  // What is waiting belongs to the old texture and must be drawn first, or the paint order would
  // change. Textures A, A, B, A make three draw calls.
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  Vertex vertex{};
  vertex.color[0] = Byte(color.r);
  vertex.color[1] = Byte(color.g);
  vertex.color[2] = Byte(color.b);
  vertex.color[3] = Byte(color.a);
  for (std::size_t i = 0; i < points.size(); ++i) {
    vertex.position = points[i];
    vertex.uv = uvs[i];
    batch_.push_back(vertex);
  }
}

void UiRenderer::FillRect(const Rect& pixels, Color color) {
  Triangles(textures_.White(), RectTriangles(pixels), RectTriangles({{0, 0}, {1, 1}}), color);
}

void UiRenderer::DrawText(std::string_view text, const Rect& pixels, float fontSize, engine::TextAnchor alignment,
                          const std::string& fontFile, std::span<const TextCopy> copies, std::size_t shownBytes) {
  const std::shared_ptr<Font> font = Font::Load(fontFile);
  if (!font) return;
  // This has to precede AtlasFor, since dropping the atlases afterwards would pull away the one
  // about to be used.
  if (atlases_.size() >= kMaxAtlases) DropAtlases();
  // The size is fitted to the whole text, hidden bytes included. A font size of 36 at scale 1.5
  // asks for 54 pixels.
  const int pixelSize = font->FitPixelSize(text, pixels.size, static_cast<int>(std::lround(fontSize * space_.scale)));
  const FontAtlas& atlas = font->AtlasFor(pixelSize);
  const GLuint texture = AtlasTexture(*font, atlas);
  for (const TextCopy& copy : copies) {
    // each copy is laid out where it sits, so its glyphs snap to pixels as the text's do
    std::vector<Vec2> points, uvs;
    for (const GlyphQuad& q : atlas.Layout(text, {pixels.min + copy.offset, pixels.size}, alignment, shownBytes)) {
      points.insert(points.end(), {q.min, {q.max.x, q.min.y}, q.max, q.min, q.max, {q.min.x, q.max.y}});
      // atlas rows run top down
      uvs.insert(uvs.end(), {{q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMax.y},
                             {q.uvMax.x, q.uvMin.y}, q.uvMin});
    }
    // All copies use one atlas texture, so an outlined text stays in a single batch.
    Triangles(texture, points, uvs, copy.color);
  }
}

void UiRenderer::DrawText(std::string_view text, const Rect& pixels, float fontSize, engine::TextAnchor alignment, Color color) {
  const TextCopy copy{color, {0.0f, 0.0f}};
  DrawText(text, pixels, fontSize, alignment, Font::kDefaultFile, std::span(&copy, 1));
}

// The key holds a bare Font pointer, which DropAtlases follows later, so a font has to outlive its
// entries here.
GLuint UiRenderer::AtlasTexture(Font& font, const FontAtlas& atlas) {
  const auto key = std::make_pair(&font, atlas.PixelSize());
  if (const auto found = atlases_.find(key); found != atlases_.end()) return found->second;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // coverage becomes white with that alpha, so one shader draws text and images (spelled out
  // per pixel: WebGL 2 has no texture swizzle)
  std::vector<unsigned char> pixels(atlas.Pixels().size() * 4, 255);
  for (std::size_t i = 0; i < atlas.Pixels().size(); ++i) pixels[i * 4 + 3] = atlas.Pixels()[i];
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Width(), atlas.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlases_.emplace(key, texture);
  return texture;
}

void UiRenderer::DropAtlases() {
  // Waiting triangles may still use one of these textures, so they are drawn before it is deleted.
  Flush();
  for (const auto& [key, texture] : atlases_) {
    key.first->DropAtlases();
    glDeleteTextures(1, &texture);
  }
  atlases_.clear();
}

void UiRenderer::Flush() {
  if (batch_.empty()) return;
  // White times the vertex colour is the vertex colour, so the plain program gives the same
  // picture without sampling. Should it have failed to build, the textured one takes over.
  const GlProgram& program = batchTexture_ == textures_.White() && plain_.Ok() ? plain_ : program_;
  if (program.Id() != inUse_) glUseProgram(inUse_ = program.Id());
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replaces the buffer's whole storage, so data of earlier draws need not be waited for.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  batch_.clear();
}

}  // namespace render
