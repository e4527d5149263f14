/*
 * Loads TrueType files, rasterises their glyphs into one atlas per pixel size, and measures, wraps
 * and places text with them. Font owns the file's bytes and its atlases; FontAtlas holds the
 * finished metrics and glyph boxes that Measure, WrapLines, Fits and Layout read. Text is walked
 * byte by byte through NextCodepoint, and Fits and Layout both break lines with WrapLines, so a
 * size found by FitPixelSize agrees with what Layout then draws at the same width, apart from
 * rounding.
 */
#include "platform/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/content/Assets.h"
#include "platform/engine/trace/Log.h"

namespace render {

using engine::Vec2;

const char* const Font::kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// stbtt_fontinfo points into the font's bytes_, so those bytes must stay unchanged for as long as
// this is used.
struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because destroying the unique_ptr needs the complete Info, which the header only
// declares.
Font::~Font() = default;

// Needs index < text.size(). It moves index on by at least one byte, so loops over a text end even
// on malformed input.
char32_t NextCodepoint(std::string_view text, std::size_t& index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index++);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t codepoint = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks the sequence is not consumed, so the next call reads it as a lead byte
    // of its own.
    if (index >= text.size() || (byte(index) & 0xC0) != 0x80) return 0xFFFD;
    codepoint = (codepoint << 6) | (byte(index++) & 0x3F);
  }
  return codepoint;
}

std::shared_ptr<Font> Font::Load(const std::string& file) {
  static std::map<std::string, std::shared_ptr<Font>> cache;
  if (const auto found = cache.find(file); found != cache.end()) return found->second;
  std::shared_ptr<Font> font(new Font());
  std::string reason;
  font->info_ = std::make_unique<Info>();
  if (!engine::Assets::ReadFile(file, font->bytes_, reason)) {
    engine::Log::Error("font " + file + ": " + reason);
    font.reset();
  } else if (const auto* data = reinterpret_cast<const unsigned char*>(font->bytes_.data());
             stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
             !stbtt_InitFont(&font->info_->font, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    engine::Log::Error("font " + file + ": not a TrueType font");
    font.reset();
  }
  // A failure is stored as null too, so a bad path is neither read nor logged again.
  cache.emplace(file, font);
  return font;
}

const FontAtlas& Font::AtlasFor(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  // The atlases sit behind unique_ptrs, so a returned reference survives the building of other
  // sizes and ends only with DropAtlases or the Font.
  auto& slot = atlases_[pixelSize];
  if (slot) return *slot;
  slot.reset(new FontAtlas());
  FontAtlas& atlas = *slot;
  atlas.pixelSize_ = pixelSize;
  const stbtt_fontinfo& font = info_->font;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  // The descent is normally negative in TrueType metrics, which is why line and block heights
  // subtract it.
  atlas.ascent_ = static_cast<float>(ascent) * scale;
  atlas.descent_ = static_cast<float>(descent) * scale;
  atlas.lineGap_ = static_cast<float>(lineGap) * scale;

  // Latin-1 and the few symbols the front end draws itself
  const std::pair<int, int> ranges[] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x2715, 1}, {0xFFFD, 1}};
  std::vector<std::vector<stbtt_packedchar>> packed;
  std::vector<stbtt_pack_range> packRanges;
  for (const auto& [first, count] : ranges) packed.emplace_back(static_cast<std::size_t>(count));
  // The pointers into `packed` are taken only after it has stopped growing.
  for (std::size_t i = 0; i < packed.size(); ++i) {
    stbtt_pack_range range{};
    range.font_size = -static_cast<float>(pixelSize);  // negative: em size, as font sizes are meant
    range.first_unicode_codepoint_in_range = ranges[i].first;
    range.num_chars = ranges[i].second;
    range.chardata_for_range = packed[i].data();
    packRanges.push_back(range);
  }
  // Tries 128, 256 and so on up to 4096, each time with a cleared image, until the glyphs of every
  // range fit together.
  for (int side = 128; side <= 4096; side *= 2) {
    atlas.width_ = atlas.height_ = side;
    atlas.pixels_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context context;
    // The padding of 1 keeps a pixel between neighbouring glyphs, so filtered sampling does not
    // pick up the next one.
    if (!stbtt_PackBegin(&context, atlas.pixels_.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_PackSetOversampling(&context, 1, 1);
    const int ok = stbtt_PackFontRanges(&context, reinterpret_cast<const unsigned char*>(bytes_.data()),
                                        stbtt_GetFontOffsetForIndex(reinterpret_cast<const unsigned char*>(bytes_.data()), 0),
                                        packRanges.data(), static_cast<int>(packRanges.size()));
    stbtt_PackEnd(&context);
    if (ok) break;
  }
  for (std::size_t r = 0; r < packed.size(); ++r)
    for (int i = 0; i < ranges[r].second; ++i) {
      const stbtt_packedchar& c = packed[r][static_cast<std::size_t>(i)];
      // Texture coordinates depend on the side finally chosen, so they are worked out after
      // packing: pixel 64 of 256 becomes 0.25.
      const float w = static_cast<float>(atlas.width_), h = static_cast<float>(atlas.height_);
      atlas.glyphs_[static_cast<char32_t>(ranges[r].first + i)] = {
          c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 / w, c.y0 / h, c.x1 / w, c.y1 / h, c.xadvance};
    }
  atlas.missing_ = atlas.glyphs_.at(0xFFFD);
  return atlas;
}

int Font::FitPixelSize(std::string_view utf8, Vec2 size, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  const FontAtlas& atlas = AtlasFor(pixelSize);
  if (atlas.Fits(utf8, size)) return pixelSize;
  // Smaller candidates are judged by scaling this one atlas's measures, so the search builds no
  // further atlases.
  const auto fits = [&](int candidate) {
    return atlas.Fits(utf8, size, static_cast<float>(candidate) / static_cast<float>(pixelSize));
  };
  // the largest size that fits, between the smallest allowed and the one that does not
  int low = std::max(4, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kSmallestFit)));
  int high = pixelSize - 1;
  // The range is empty only for size 4, which is then returned; otherwise the lower bound is the
  // answer when even that does not fit.
  if (low > high || !fits(low)) return std::min(low, pixelSize);
  while (low < high) {
    // Rounding up makes the search end: with 8 and 9 left it tries 9, where rounding down would
    // retry 8 for ever.
    const int middle = (low + high + 1) / 2;
    if (fits(middle)) low = middle;
    else high = middle - 1;
  }
  return low;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
  const auto found = glyphs_.find(codepoint);
  return found == glyphs_.end() ? missing_ : found->second;
}

float FontAtlas::Measure(std::string_view utf8) const {
  float width = 0.0f;
  for (std::size_t i = 0; i < utf8.size();) width += Find(NextCodepoint(utf8, i)).advance;
  return width;
}

std::vector<std::string_view> FontAtlas::WrapLines(std::string_view utf8, float width) const {
  // each line is a stretch of the text itself, so a glyph's place in it is known
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // With <= an empty text still gives one empty line, and so does the end of a text after a final
  // newline. The result therefore has at least one line, and size() - 1 cannot wrap round.
  while (start <= utf8.size()) {
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    const std::string_view paragraph = utf8.substr(start, end - start);
    std::size_t lineStart = 0, lineEnd = 0;
    bool empty = true;
    std::size_t word = 0;
    while (word < paragraph.size()) {
      std::size_t next = paragraph.find(' ', word);
      if (next == std::string_view::npos) next = paragraph.size();
      // A line's first word is taken however wide it is, so a long word overflows alone instead of
      // looping. If "ab cd" fits and "ab cd ef" does not, the lines are "ab cd" and "ef", without
      // the space between them.
      if (!empty && Measure(paragraph.substr(lineStart, next - lineStart)) > width) {
        lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
        lineStart = word;
      }
      lineEnd = next;
      empty = false;
      word = next + 1;
    }
    lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
    start = end + 1;
  }
  return lines;
}

bool FontAtlas::Fits(std::string_view utf8, Vec2 size, float scale) const {
  // glyph advances and line heights grow in proportion to the size, so this atlas measures
  // any size: the rectangle shrinks instead
  const Vec2 room = size / scale;
  const std::vector<std::string_view> lines = WrapLines(utf8, room.x);
  // Wrapping cannot split a word, so a line may still be too wide.
  for (const std::string_view line : lines)
    if (Measure(line) > room.x) return false;
  const float height = LineHeight() * static_cast<float>(lines.size() - 1) + ascent_ - descent_;
  return lines.size() == 1 || height <= room.y;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view utf8, const engine::Rect& rect, engine::TextAnchor alignment,
                                         std::size_t shownBytes) const {
  std::vector<GlyphQuad> quads;
  const std::vector<std::string_view> lines = WrapLines(utf8, rect.size.x);
  const int anchor = static_cast<int>(alignment);
  const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
  const float blockHeight = LineHeight() * static_cast<float>(lines.size() - 1) + ascent_ - descent_;
  // `top` is the upper edge of the text block. For the middle row, a block of 40 in a height of
  // 100 gets its top at 70, which leaves 30 on both sides.
  const float top = row == 0   ? rect.Max().y
                    : row == 1 ? rect.min.y + (rect.size.y + blockHeight) * 0.5f
                               : rect.min.y + blockHeight;
  float baseline = std::round(top - ascent_);
  for (const std::string_view line : lines) {
    const float lineWidth = Measure(line);
    // The lines are views into utf8 itself, so subtracting pointers gives a line's byte offset for
    // comparison with shownBytes.
    const std::size_t lineAt = static_cast<std::size_t>(line.data() - utf8.data());
    float pen = column == 0 ? rect.min.x : column == 1 ? rect.min.x + (rect.size.x - lineWidth) * 0.5f : rect.Max().x - lineWidth;
    pen = std::round(pen);
    for (std::size_t i = 0; i < line.size() && lineAt + i < shownBytes;) {
      const Glyph& glyph = Find(NextCodepoint(line, i));
      // A glyph without width, such as a space, only moves the pen. Offsets run downwards and the
      // screen upwards, so y1 gives the quad's lower edge.
      if (glyph.x1 > glyph.x0)
        quads.push_back({{pen + glyph.x0, baseline - glyph.y1}, {pen + glyph.x1, baseline - glyph.y0}, {glyph.s0, glyph.t0},
                         {glyph.s1, glyph.t1}});
      pen += glyph.advance;
    }
    baseline -= LineHeight();
  }
  return quads;
}

}  // namespace render
