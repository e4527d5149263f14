#include "platform/render/AdCards.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/ScreenInsets.h"

namespace render {

using engine::Rect;
using engine::Vec2;
using packages::AdFormat;

std::optional<AdCard> FullScreenCard(const packages::AdNetwork& network, double now, Vec2 uiSize) {
  const packages::AdNetwork::Showing* showing = network.OnScreen();
  if (!showing) return std::nullopt;
  AdCard card;
  const bool rewarded = showing->format == AdFormat::Rewarded;
  card.title = rewarded ? "Rewarded video" : showing->format == AdFormat::AppOpen ? "Welcome back: a word from our sponsor"
                                                                                  : "Advertisement";
  const double length = std::max(showing->endsAt - showing->startedAt, 1e-3);
  const double elapsed = std::clamp(now - showing->startedAt, 0.0, length);
  card.progress = static_cast<float>(elapsed / length);
  const int secondsLeft = static_cast<int>(std::ceil(std::max(showing->endsAt - now, 0.0)));
  card.countdown = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(secondsLeft) + " s";

  const Vec2 size = glm::min(Vec2{1200.0f, 760.0f}, uiSize * 0.9f);
  card.card = {(uiSize - size) * 0.5f, size};
  card.progressBar = {card.card.min + Vec2{40.0f, 40.0f}, {size.x - 80.0f, 16.0f}};
  card.closeShown = rewarded || elapsed >= kCloseDelaySeconds;
  card.closeLabel = rewarded ? "Close (no reward)" : "Close";
  const Vec2 closeSize{rewarded ? 340.0f : 180.0f, 72.0f};
  card.close = {card.card.Max() - closeSize - Vec2{24.0f, 24.0f}, closeSize};
  return card;
}

namespace {
// The screen less the insets of its notch and rounded corners.
Rect InsetScreen(Vec2 uiSize) {
  const engine::ScreenInsets insets = engine::Screen::Insets();
  const Vec2 low{insets.left * uiSize.x, insets.bottom * uiSize.y};
  const Vec2 high{(1.0f - insets.right) * uiSize.x, (1.0f - insets.top) * uiSize.y};
  return {low, high - low};
}
}  // namespace

std::vector<AdStrip> AdStrips(const packages::AdNetwork& network, Vec2 uiSize) {
  const Rect screen = InsetScreen(uiSize);
  std::vector<AdStrip> strips;
  for (const auto& [unit, format] : network.Settings().adUnits) {
    if (format != AdFormat::Banner && format != AdFormat::MRec) continue;
    const packages::AdNetwork::View view = network.ViewOf(unit);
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
    strips.push_back({{min, size}, banner ? "Ad - banner" : "Ad - rectangle", banner, r});
  }
  return strips;
}

Rect SafeArea(const packages::AdNetwork* network, Vec2 uiSize) {
  Rect area = InsetScreen(uiSize);
  if (!network) return area;
  for (const AdStrip& strip : AdStrips(*network, uiSize)) {
    if (!strip.banner || strip.row == 1) continue;
    float low = area.min.y, high = area.Max().y;
    if (strip.row == 0) high = std::min(high, strip.rect.min.y);
    else low = std::max(low, strip.rect.Max().y);
    area.min.y = low;
    area.size.y = std::max(high - low, 0.0f);
  }
  return area;
}

bool OnAdStrip(const packages::AdNetwork* network, Vec2 point, Vec2 uiSize) {
  if (!network) return false;
  const auto strips = AdStrips(*network, uiSize);
  return std::any_of(strips.begin(), strips.end(), [&](const AdStrip& strip) { return strip.rect.Contains(point); });
}

}  // namespace render
