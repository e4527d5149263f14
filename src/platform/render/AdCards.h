#pragma once
// What the simulated ad network has on screen, laid out as the windowed game shows it: a
// full-screen card for interstitial, app-open and rewarded ads, and strips for banners.
#include <optional>
#include <string>
#include <vector>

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

struct AdStrip {
  engine::Rect rect;
  std::string label;
  /// A banner spans the screen's width; otherwise a rectangle banner.
  bool banner = true;
  /// 0 top, 1 middle, 2 bottom.
  int row = 0;
};

/// The banners and rectangle banners shown and filled, in UI units, inside the screen's insets.
std::vector<AdStrip> AdStrips(const packages::AdNetwork& network, engine::Vec2 uiSize);

/// The part of a screen of `uiSize` UI units that the UI lays out in: all of it less the
/// screen's insets (engine::Screen), less the banners shown along its top or bottom edge (a
/// banner in the middle row leaves it whole).
engine::Rect SafeArea(const packages::AdNetwork* network, engine::Vec2 uiSize);
/// Whether `point` is on a banner or rectangle banner: the ad takes that touch itself.
bool OnAdStrip(const packages::AdNetwork* network, engine::Vec2 point, engine::Vec2 uiSize);

}  // namespace render
