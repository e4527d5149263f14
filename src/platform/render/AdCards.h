#pragma once
// What the simulated ad network has on screen, laid out as the windowed game shows it: a
// full-screen card for interstitial, app-open and rewarded ads (packages/ads/AdLayout.h places
// the banners).
#include <optional>
#include <string>

#include "platform/engine/ui/UiRect.h"
#include "platform/packages/ads/AdNetwork.h"

namespace render {

struct AdCard {
  std::string title;
  /// "Reward in 4 s", "Ad ends in 3 s".
  std::string countdown;
  /// Fraction of the ad shown so far, for the progress bar.
  float progress = 0.0f;
  /// The card in UI units (it covers a dimmed screen).
  engine::Rect card;
  engine::Rect progressBar;
  /// Interstitial and app-open ads can be closed after kCloseDelaySeconds; a rewarded ad can
  /// always be closed, forfeiting its reward.
  bool closeShown = false;
  engine::Rect close;
  std::string closeLabel;
};

/// Seconds before an interstitial or app-open card shows its close button.
inline constexpr double kCloseDelaySeconds = 3.0;

/// The card for the ad on screen at `now` (real seconds, as the network counts), or nullopt.
std::optional<AdCard> FullScreenCard(const packages::AdNetwork& network, double now, engine::Vec2 uiSize);

}  // namespace render
