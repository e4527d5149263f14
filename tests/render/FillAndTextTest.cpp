// What the UI renderer draws before any GL: the part of an image a fill shows, and where
// the glyphs of a text land in its rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/trace/Log.h"
#include "platform/render/FillGeometry.h"
#include "platform/render/Font.h"

#include "support/MissingTool.h"

namespace {

using engine::FillShape;
using engine::Vec2;

// Sums half the absolute cross product of each three points, so the winding does not matter:
// (0,0), (1,0), (1,1) gives 0.5. Overlapping triangles count twice, which makes a fill that draws
// some part double miss its expected area. An empty list gives 0.
float Area(const std::vector<Vec2>& triangles) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// A point is inside a triangle when it lies on the same side of all three edges; accepting all
// positive or all negative allows either winding. A zero counts for both, so points on an edge are
// covered.
bool Covers(const std::vector<Vec2>& triangles, Vec2 p) {
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    const auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

TEST(FillGeometryTest, FillsCoverTheirShareFromTheirOrigin) {
  struct Case {
    const char* name;
    FillShape shape;
    // What the number means depends on the shape: 0 is the left for a horizontal bar but the
    // bottom for a ring, and 1 is the top for a vertical bar.
    int start;
    bool clockwise;
    float amount;
    float area;
    // Sample points in the unit square with y pointing up. They catch a fill of the right area on
    // the wrong side, which the area alone would let through. A full ring leaves nothing of the
    // square uncovered, so its outside point lies beyond the square.
    Vec2 inside, outside;
  };
  const Case cases[] = {
      {"bar from the left", FillShape::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
      {"bar from the right", FillShape::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {"bar from the top", FillShape::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
      // a half turn through the centre halves the square whatever the corners do
      {"ring half, clockwise from the bottom", FillShape::Ring, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {"ring half, counter-clockwise", FillShape::Ring, 0, false, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {"ring quarter from the top", FillShape::Ring, 2, true, 0.25f, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
      {"ring three quarters", FillShape::Ring, 0, true, 0.75f, 0.75f, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {"ring full", FillShape::Ring, 3, false, 1.0f, 1.0f, {0.05f, 0.05f}, {2.0f, 2.0f}},
      {"corner half is the diagonal", FillShape::Corner, 0, true, 0.5f, 0.5f, {0.3f, 0.8f}, {0.8f, 0.3f}},
      {"half disc from the bottom, half", FillShape::HalfDisc, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {"nothing", FillShape::Ring, 0, true, 0.0f, 0.0f, {2.0f, 2.0f}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto triangles = render::FillTriangles(c.shape, c.start, c.clockwise, c.amount);
    EXPECT_NEAR(Area(triangles), c.area, 1e-4f);
    // An empty fill has no point to cover, so the inside point of the "nothing" case is a
    // placeholder that is not looked at.
    if (c.area > 0.0f) {
      EXPECT_TRUE(Covers(triangles, c.inside));
    }
    EXPECT_FALSE(Covers(triangles, c.outside));
    for (Vec2 p : triangles) EXPECT_TRUE(p.x >= -1e-5f && p.x <= 1.00001f && p.y >= -1e-5f && p.y <= 1.00001f);
  }
}

TEST(FillGeometryTest, AnOriginOutOfRangeIsReportedAndFillsFromTheFirst) {
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Error) errors.emplace_back(message);
  });
  const auto fill = render::FillTriangles(FillShape::Horizontal, 7, true, 0.5f);
  // The same bad start a second time must add no further error, hence the single entry expected
  // below.
  render::FillTriangles(FillShape::Horizontal, 7, true, 0.5f);
  // The sink writes to a local vector by reference, so it has to go before the test can return,
  // which a failing ASSERT does early.
  engine::Log::RemoveSink(sink);
  EXPECT_NEAR(Area(fill), 0.5f, 1e-4f);
  EXPECT_TRUE(Covers(fill, {0.1f, 0.5f}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("start 7"), std::string::npos) << errors[0];
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // The tests use the font pointer without checking it, so a missing font has to be dealt with
  // here, before a test body runs.
  void SetUp() override {
    font = render::Font::Load(render::Font::kDefaultFile);
    if (!font) {
      SKIP_FOR_MISSING("the DejaVu font is not installed (fonts-dejavu-core)");
    }
  }
  // Starts inside out, so the first quad sets both corners whatever its position. Without quads it
  // stays that way.
  struct Box {
    Vec2 min{1e9f}, max{-1e9f};
  };
  static Box Bounds(const std::vector<render::GlyphQuad>& quads) {
    Box box;
    for (const auto& q : quads) {
      box.min = glm::min(box.min, q.min);
      box.max = glm::max(box.max, q.max);
    }
    return box;
  }
  std::shared_ptr<render::Font> font;
};

TEST_F(TextLayoutTest, AlignmentsPlaceTheTextInItsRectangle) {
  const render::FontAtlas& atlas = font->AtlasFor(32);
  EXPECT_EQ(atlas.PixelSize(), 32);
  // Spans 100 to 500 across and 200 to 300 up, so its middle is (300, 250), the numbers the centre
  // checks use. With y pointing up, the top row is compared with Max().y.
  const engine::Rect rect{{100.0f, 200.0f}, {400.0f, 100.0f}};
  struct Case {
    engine::TextAnchor anchor;
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {{engine::TextAnchor::UpperLeft, 0, 0},     {engine::TextAnchor::MiddleCenter, 1, 1},
                        {engine::TextAnchor::LowerRight, 2, 2},    {engine::TextAnchor::UpperCenter, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    const Box box = Bounds(atlas.Layout("Patrol", rect, c.anchor));
    const float tolerance = 8.0f;  // side bearings and the space above the capitals
    if (c.column == 0) {
      EXPECT_NEAR(box.min.x, rect.min.x, tolerance);
    }
    if (c.column == 1) {
      EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 300.0f, tolerance);
    }
    if (c.column == 2) {
      EXPECT_NEAR(box.max.x, rect.Max().x, tolerance);
    }
    if (c.row == 0) {
      EXPECT_NEAR(box.max.y, rect.Max().y, tolerance);
    }
    if (c.row == 1) {
      EXPECT_NEAR((box.min.y + box.max.y) * 0.5f, 250.0f, tolerance);
    }
    if (c.row == 2) {
      EXPECT_NEAR(box.min.y, rect.min.y, tolerance);
    }
  }
}

TEST_F(TextLayoutTest, LongTextWrapsAtWordsAndNewlinesBreakLines) {
  const render::FontAtlas& atlas = font->AtlasFor(20);
  // Just wide enough for the first three words; the extra unit keeps rounding from pushing the
  // third one down.
  const engine::Rect narrow{{0.0f, 0.0f}, {atlas.Measure("Report to the") + 1.0f, 400.0f}};
  const Box wrapped = Bounds(atlas.Layout("Report to the station across the park", narrow, engine::TextAnchor::UpperLeft));
  EXPECT_LE(wrapped.max.x, narrow.Max().x + 1.0f);
  // Two lines cover about two line heights at most, so passing 2.5 takes at least three.
  EXPECT_GT(wrapped.max.y - wrapped.min.y, 2.5f * atlas.LineHeight());
  const Box two = Bounds(atlas.Layout("A\nB", {{0, 0}, {400, 400}}, engine::TextAnchor::UpperLeft));
  // One glyph alone is lower than a line height; only a second line below the first makes the box
  // taller.
  EXPECT_GT(two.max.y - two.min.y, atlas.LineHeight());
}

// A text keeps its size while it fits (wrapped where the rectangle has room for more lines),
// and is drawn smaller only as far as it must, never below half its size.
TEST_F(TextLayoutTest, TextTooBigForItsRectangleIsDrawnAsLargeAsFits) {
  const render::FontAtlas& atlas = font->AtlasFor(30);
  const std::string message = "Check in at the harbour gate before the shift ends";
  const float width = atlas.Measure(message);
  const float line = atlas.LineHeight();
  struct Case {
    const char* what;
    std::string text;
    Vec2 size;
    int minimum, maximum;  // the size drawn
  };
  // Width shrinks about in step with size, which gives the ranges: 0.7 of the width allows about
  // 30 * 0.7 = 21 px, and 0.8 about 24 px. In the one-line case, wrapping to two lines would need
  // 1.2 / 2 * 30 = 18 px, so one line at the larger size wins. The last case can't fit and stops
  // at half of 30.
  const Case cases[] = {
      {"fits on one line", message, {width + 2.0f, line}, 30, 30},
      {"wraps where lines fit", message, {width * 0.6f, line * 3.0f}, 30, 30},
      {"one-line rectangle", message, {width * 0.7f, line * 1.2f}, 19, 21},
      {"a word wider than the rectangle", "CHECKPOINTS", {atlas.Measure("CHECKPOINTS") * 0.8f, line * 3.0f}, 22, 24},
      {"too long even at half size", message, {10.0f, line}, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int drawn = font->FitPixelSize(c.text, c.size, 30);
    EXPECT_GE(drawn, c.minimum);
    EXPECT_LE(drawn, c.maximum);
    // At 15 px, the lower limit, the text may still overflow, so fitting is required only above
    // it.
    if (drawn > 15) {
      EXPECT_TRUE(font->AtlasFor(drawn).Fits(c.text, c.size));
    }
    // Together with the check above this shows that the size is the largest that fits: one pixel
    // more must fail.
    if (drawn < 30) {
      EXPECT_FALSE(font->AtlasFor(drawn + 1).Fits(c.text, c.size)) << "could be drawn larger";
    }
  }
}

// A text being typed out shows its first letters where the whole text puts them: the word
// that will not fit the first line starts on the second one at once.
TEST_F(TextLayoutTest, ATypedBeginningSitsWhereTheWholeTextPutsIt) {
  const render::FontAtlas& atlas = font->AtlasFor(24);
  const std::string message = "Check in at the harbour gate before the shift ends";
  // The first line has room for the text up to the "e" of "ends" but not for the whole word. That
  // is the case where wrapping only the typed part would differ from wrapping the whole text.
  const engine::Rect rect{{0.0f, 0.0f}, {atlas.Measure("Check in at the harbour gate before the shift e") + 2.0f, 200.0f}};
  const std::size_t typed = message.size() - 3;  // "... the shift e"
  for (const engine::TextAnchor anchor : {engine::TextAnchor::UpperLeft, engine::TextAnchor::MiddleCenter}) {
    SCOPED_TRACE(static_cast<int>(anchor));
    const std::vector<render::GlyphQuad> whole = atlas.Layout(message, rect, anchor);
    const std::vector<render::GlyphQuad> shown = atlas.Layout(message, rect, anchor, typed);
    // The three untyped letters "nds" are left out, and the quads before them keep their places.
    ASSERT_EQ(shown.size(), whole.size() - 3);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].min, whole[i].min) << i;
    }
    EXPECT_LT(shown.back().max.y, shown.front().min.y) << "the \"e\" of \"ends\" is on the second line";
    // typed out on its own, the beginning keeps it on the first line
    EXPECT_GT(atlas.Layout(message.substr(0, typed), rect, anchor).back().max.y, shown.front().min.y);
  }
}

TEST_F(TextLayoutTest, BrokenBytesAndUnknownCharactersStillLayOut) {
  const render::FontAtlas& atlas = font->AtlasFor(16);
  // Seven is two stray bytes, the four letters of "café" and one for the cut-off sequence at the
  // end, with nothing for the spaces. The space after \xfe is needed, as "caf" would otherwise be
  // read as more hex digits.
  EXPECT_EQ(atlas.Layout("\xff\xfe caf\xc3\xa9 \xe2\x82", {{0, 0}, {300, 50}}, engine::TextAnchor::MiddleLeft).size(), 7u);
  std::size_t at = 0;
  EXPECT_EQ(render::NextCodepoint("\xc3\xa9", at), U'\u00e9');
  EXPECT_EQ(at, 2u);
}

TEST(FontTest, AFileThatIsNoFontIsOneErrorAndNoFont) {
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Error) errors.emplace_back(message);
  });
  EXPECT_EQ(render::Font::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(render::Font::Load(CITYPATROL_RENDER_TEST_DATA "/content/build.json"), nullptr);
  // The same missing path again still gives null but is not reported twice, so three loads leave
  // two errors.
  EXPECT_EQ(render::Font::Load("/nonexistent/font.ttf"), nullptr);
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
