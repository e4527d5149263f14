#pragma once
// Where the banners and rectangle banners the network shows sit on screen, and the part of the
// screen they leave for the UI: the one safe area that layout, drawing, touches and the
// script's layout checks all read.
#include <string>
#include <vector>

#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/packages/ads/AdNetwork.h"

namespace packages {

struct AdStrip {
  engine::Rect rect;
  std::string label;
  /// A banner spans the screen's width; otherwise a rectangle banner.
  bool banner = true;
  /// 0 left, 1 centre, 2 right.
  int column = 1;
  /// 0 top, 1 middle, 2 bottom.
  int row = 0;
};

/// The banners and rectangle banners shown and filled, in UI units, inside the screen's insets
/// (engine::Screen).
std::vector<AdStrip> AdStrips(const AdNetwork& network, engine::Vec2 uiSize);

/// The part of `area` (the screen less the device's insets) that the UI lays out in: less the
/// banners along its top or bottom edge, and less the side a rectangle banner stands on or the
/// band it stands in, whichever leaves more room. An ad in the middle of the screen leaves it
/// whole.
engine::Rect SafeArea(const AdNetwork* network, const engine::Rect& area, engine::Vec2 uiSize);
/// The same for a screen of `uiSize` UI units less the screen's insets (engine::Screen).
engine::Rect SafeArea(engine::World& world, engine::Vec2 uiSize);
/// Whether `point` is on a banner or rectangle banner: the ad takes that touch itself.
bool OnAdStrip(const AdNetwork* network, engine::Vec2 point, engine::Vec2 uiSize);

}  // namespace packages
