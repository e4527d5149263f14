/*
 * Builds the full-screen ad card afresh from the network's current showing and the time passed in,
 * keeping no state between calls.
 */
#include "platform/render/AdCards.h"

#include <algorithm>
#include <cmath>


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
  // The floor of 1 ms keeps the progress division valid for an ad of zero length.
  const double length = std::max(showing->endsAt - showing->startedAt, 1e-3);
  const double elapsed = std::clamp(now - showing->startedAt, 0.0, length);
  card.progress = static_cast<float>(elapsed / length);
  // Rounded up, so 3.2 s left reads 4, and 0 appears only once the ad's time is over.
  const int secondsLeft = static_cast<int>(std::ceil(std::max(showing->endsAt - now, 0.0)));
  card.countdown = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(secondsLeft) + " s";

  // A 1000 x 700 screen gives a 900 x 630 card; on large screens the card stops growing at 1200 x
  // 760.
  const Vec2 size = glm::min(Vec2{1200.0f, 760.0f}, uiSize * 0.9f);
  card.card = {(uiSize - size) * 0.5f, size};
  card.progressBar = {card.card.min + Vec2{40.0f, 40.0f}, {size.x - 80.0f, 16.0f}};
  card.closeShown = rewarded || elapsed >= kCloseDelaySeconds;
  card.closeLabel = rewarded ? "Close (no reward)" : "Close";
  const Vec2 closeSize{rewarded ? 340.0f : 180.0f, 72.0f};
  card.close = {card.card.Max() - closeSize - Vec2{24.0f, 24.0f}, closeSize};
  return card;
}

}  // namespace render
