#include "platform/packages/ads/AdLayout.h"

#include <algorithm>

#include "platform/engine/ui/ScreenInsets.h"

namespace packages {

using engine::Rect;
using engine::Vec2;

namespace {

// The screen less the insets of its notch and rounded corners.
Rect InsetScreen(Vec2 uiSize) {
  const engine::ScreenInsets insets = engine::Screen::Insets();
  const Vec2 low{insets.left * uiSize.x, insets.bottom * uiSize.y};
  const Vec2 high{(1.0f - insets.right) * uiSize.x, (1.0f - insets.top) * uiSize.y};
  return {low, high - low};
}

}  // namespace

std::vector<AdStrip> AdStrips(const AdNetwork& network, Vec2 uiSize) {
  const Rect screen = InsetScreen(uiSize);
  std::vector<AdStrip> strips;
  for (const auto& [unit, format] : network.Settings().adUnits) {
    if (format != AdFormat::Banner && format != AdFormat::MRec) continue;
    const AdNetwork::View view = network.ViewOf(unit);
    if (!view.created || !view.shown || !network.Settings().Of(format).fill) continue;
    const bool banner = format == AdFormat::Banner;
    // banners span the screen's width, rectangles are the standard 300x250 at twice density
    const Vec2 size = banner ? Vec2{screen.size.x, 100.0f} : Vec2{600.0f, 500.0f};
    // column (left, centre, right) and row (top, middle, bottom) of each AdPosition
    const int columns[9] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
    const int rows[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const int c = columns[static_cast<int>(view.position)], r = rows[static_cast<int>(view.position)];
    Vec2 min;
    min.x = screen.min.x + (screen.size.x - size.x) * 0.5f * static_cast<float>(c);
    min.y = screen.min.y + (screen.size.y - size.y) * (1.0f - 0.5f * static_cast<float>(r));
    strips.push_back({{min, size}, banner ? "Ad - banner" : "Ad - rectangle", banner, banner ? 1 : c, r});
  }
  return strips;
}

namespace {

// `area` less the band of `strip` along its top or bottom edge.
Rect WithoutBand(Rect area, const AdStrip& strip) {
  float low = area.min.y, high = area.Max().y;
  if (strip.row == 0) high = std::min(high, strip.rect.min.y);
  else low = std::max(low, strip.rect.Max().y);
  area.min.y = low;
  area.size.y = std::max(high - low, 0.0f);
  return area;
}

// `area` less the column of `strip` along its left or right edge.
Rect WithoutSide(Rect area, const AdStrip& strip) {
  float low = area.min.x, high = area.Max().x;
  if (strip.column == 0) low = std::max(low, strip.rect.Max().x);
  else high = std::min(high, strip.rect.min.x);
  area.min.x = low;
  area.size.x = std::max(high - low, 0.0f);
  return area;
}

float Room(const Rect& area) { return area.size.x * area.size.y; }

}  // namespace

Rect SafeArea(const AdNetwork* network, const Rect& area, Vec2 uiSize) {
  if (!network) return area;
  Rect safe = area;
  const std::vector<AdStrip> strips = AdStrips(*network, uiSize);
  // the banners first: a rectangle chooses its cut in what they leave
  for (const AdStrip& strip : strips)
    if (strip.banner && strip.row != 1) safe = WithoutBand(safe, strip);
  for (const AdStrip& strip : strips) {
    if (strip.banner) continue;
    const bool side = strip.column != 1, band = strip.row != 1;
    if (side && band) {
      const Rect beside = WithoutSide(safe, strip), below = WithoutBand(safe, strip);
      safe = Room(beside) >= Room(below) ? beside : below;
    } else if (side) {
      safe = WithoutSide(safe, strip);
    } else if (band) {
      safe = WithoutBand(safe, strip);
    }
  }
  return safe;
}

Rect SafeArea(engine::World& world, Vec2 uiSize) { return SafeArea(world.FindService<AdNetwork>(), InsetScreen(uiSize), uiSize); }

bool OnAdStrip(const AdNetwork* network, Vec2 point, Vec2 uiSize) {
  if (!network) return false;
  const auto strips = AdStrips(*network, uiSize);
  return std::any_of(strips.begin(), strips.end(), [&](const AdStrip& strip) { return strip.rect.Contains(point); });
}

}  // namespace packages
