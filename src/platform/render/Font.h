#pragma once
// TrueType text: glyphs rasterised with stb_truetype into one atlas per pixel size, so text
// is drawn at its exact size (crisp at any window size), and laid out in a rectangle with
// word wrapping and the nine alignments; a text too big for its rectangle is drawn smaller.
// CPU only; the UI renderer uploads the atlases.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiText.h"

namespace render {

struct GlyphQuad {
  engine::Vec2 min, max;      // pixels, y up
  engine::Vec2 uvMin, uvMax;  // atlas coordinates, v down
};

/// One pixel size of a font: an 8-bit coverage image and the glyphs in it.
class FontAtlas {
 public:
  int PixelSize() const { return pixelSize_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Baseline to baseline, in pixels.
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  float Ascent() const { return ascent_; }
  /// Width of one line of text in pixels.
  float Measure(std::string_view utf8) const;
  /// The glyphs of `utf8` placed in `rect` (pixels): lines broken at '\n' and, where a word
  /// would cross the right edge, before that word. Only the glyphs of its first `shownBytes`
  /// bytes are given, each where it sits in the whole text (a text being typed out).
  std::vector<GlyphQuad> Layout(std::string_view utf8, const engine::Rect& rect, engine::TextAnchor alignment,
                                std::size_t shownBytes = std::string_view::npos) const;
  /// Whether `utf8`, wrapped as Layout wraps it, fits `size` when drawn `scale` times this
  /// atlas's size: no line wider, and the lines together no taller (a single line may
  /// reach past a tight rectangle with its accents and descenders).
  bool Fits(std::string_view utf8, engine::Vec2 size, float scale = 1.0f) const;

 private:
  friend class Font;
  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen, y down
    float s0, t0, s1, t1;
    float advance;
  };
  const Glyph& Find(char32_t codepoint) const;
  std::vector<std::string_view> WrapLines(std::string_view utf8, float width) const;

  int pixelSize_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::map<char32_t, Glyph> glyphs_;
  Glyph missing_{};
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

class Font {
 public:
  /// The font of a TrueType file, read once and cached by path; null (one error line the first
  /// time) when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Load(const std::string& file);
  /// The default UI font (DejaVu Sans Bold from fonts-dejavu-core).
  static const char* const kDefaultFile;

  /// The atlas for `pixelSize` (clamped to 4..256), built on first use.
  const FontAtlas& AtlasFor(int pixelSize);
  /// The pixel size to draw `utf8` at in a rectangle of `size` pixels: `pixelSize` when the
  /// text fits there, else the largest smaller size at which it does, but never below
  /// kSmallestFit of `pixelSize` (a text too long even then overflows at that size).
  int FitPixelSize(std::string_view utf8, engine::Vec2 size, int pixelSize);
  static constexpr float kSmallestFit = 0.5f;
  /// How many atlases are built (the renderer drops old ones after a lot of resizing).
  std::size_t AtlasCount() const { return atlases_.size(); }
  void DropAtlases() { atlases_.clear(); }

  ~Font();

 private:
  Font() = default;
  struct Info;
  std::string bytes_;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

/// Decodes UTF-8, one codepoint at a time; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& index);

}  // namespace render
