/*
 * Keeps a sliding window of frame and logic times and summarises it as text. Add feeds the window
 * in seconds, and Report copies it into two millisecond lists, which Percentile sorts as copies of
 * its own, so the window stays in arrival order.
 */
#include "app/FrameFigures.h"

#include <algorithm>
#include <cstdio>
#include <vector>


namespace app {

namespace {

// Nearest rank, without interpolation: adding 0.5 before the cast rounds the index. Four values at
// 0.5 give 2.0, so index 2, the upper of the middle pair.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

void FrameFigures::Add(double frameSeconds, double logicSeconds) {
  measured_.push_back({frameSeconds, logicSeconds});
  if (measured_.size() > frames_) measured_.pop_front();
}

std::size_t FrameFigures::Impossible() const {
  return static_cast<std::size_t>(
      std::count_if(measured_.begin(), measured_.end(), [](const Frame& f) { return f.logic < 0.0 || f.logic > f.frame; }));
}

std::string FrameFigures::Report() const {
  std::vector<double> frame, logic;
  for (const Frame& f : measured_) {
    frame.push_back(f.frame * 1000.0);
    logic.push_back(f.logic * 1000.0);
  }
  char text[256];
  std::snprintf(text, sizeof text,
                "frame time: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n"
                "game logic and physics: median %.2f ms, 99th percentile %.2f ms\n",
                Percentile(frame, 0.5), Percentile(frame, 0.99), Percentile(frame, 1.0), Percentile(logic, 0.5),
                Percentile(logic, 0.99));
  return text;
}

}  // namespace app
