/*
 * Checks which boxes count as hidden from an eye at car height looking past buildings. Each case
 * fills a fresh Occluders with Add and then asks Hide about one car-sized box, so no case affects
 * another. The expected answers follow from similar triangles between the eye, the building's near
 * edges and the car's near face.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Occluders.h"

using engine::Mat4;
using engine::Vec3;

namespace {

// The scale applies first, in the model's own axes, then the turn about the vertical, then the
// move. A turn of 90 degrees therefore lays a squeezed x along z.
Mat4 At(Vec3 position, float turnDegrees = 0.0f, Vec3 scale = Vec3{1.0f}) {
  return glm::scale(glm::rotate(glm::translate(Mat4(1.0f), position), glm::radians(turnDegrees), Vec3{0, 1, 0}), scale);
}

// a 10 m x 20 m x 10 m building standing on its origin, and a car-sized box on its own
const render::ModelBox kBuilding{{0.0f, 10.0f, 0.0f}, {5.0f, 10.0f, 5.0f}};
const render::ModelBox kCar{{0.0f, 0.8f, 0.0f}, {0.9f, 0.8f, 2.1f}};
const Vec3 kEye{0.0f, 1.5f, 0.0f};
// the eye's lines past the building's near edges (x = 5 at z = 20) are 9.5 m out at z = 38, where a
// car 40 m ahead begins
const int kBuildingOwner = 1, kCarOwner = 2;
// Compared with the distance to a wall: a building at z = 5.4 has its near face 0.4 m away and
// hides nothing, one at 6.0 has it 1 m away and does. The squeezed one also comes to 2.9 - 2.5 =
// 0.4.
const float kClearance = 0.6f;

TEST(OccludersTest, HidesOnlyWhatIsWhollyBehindOneSolid) {
  struct Case {
    std::string what;
    std::vector<Mat4> buildings;
    Mat4 car;
    bool hidden;
    // Owners are told apart by address, so the numbers stored there do not matter.
    const void* carOwner = &kCarOwner;
  };
  const Mat4 ahead = At({0, 0, 25});
  const std::vector<Case> cases = {
      {"straight behind", {ahead}, At({0, 0, 40}), true},
      {"behind, its side just inside the edge", {ahead}, At({8.5f, 0, 40}), true},
      {"its side peeking past the edge", {ahead}, At({9.5f, 0, 40}), false},
      {"in front of it", {ahead}, At({0, 0, 12}), false},
      {"beside the view line, not behind", {ahead}, At({30, 0, 40}), false},
      {"far behind a turned and stretched one", {At({0, 0, 25}, 45.0f, {2.0f, 1.0f, 0.5f})}, At({0, 0, 120}), true},
      {"beyond a gap between two", {At({-5.5f, 0, 25}), At({5.5f, 0, 25})}, At({0, 0, 40}), false},
      {"a tall thing seen over the roof", {ahead}, At({0, 0, 40}, 0.0f, {1.0f, 30.0f, 1.0f}), false},
      {"a part of the building itself", {ahead}, At({0, 0, 40}), false, &kBuildingOwner},
      {"the eye inside the building", {At({0, 0, 3})}, At({0, 0, 40}), false},
      {"the eye so near a wall that the near plane cuts it", {At({0, 0, 5.4f})}, At({0, 0, 40}), false},
      {"the eye as near a turned and squeezed one", {At({0, 0, 2.9f}, 90.0f, {0.5f, 1.0f, 1.0f})}, At({0, 0, 40}), false},
      {"the eye near, not that near", {At({0, 0, 6.0f})}, At({0, 0, 40}), true},
  };
  for (const Case& c : cases) {
    render::Occluders occluders(kEye, kClearance);
    for (const Mat4& building : c.buildings) occluders.Add(building, kBuilding, &kBuildingOwner);
    EXPECT_EQ(occluders.Hide(c.car, kCar, c.carOwner), c.hidden) << c.what;
  }
}

}  // namespace
