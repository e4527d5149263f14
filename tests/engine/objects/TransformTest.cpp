// World matrices are cached until something on the way up to the root changes; the change
// stamp tells those who mirror a pose (the physics) that it moved.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/WorldFixture.h"
#include "platform/engine/objects/SceneObject.h"

using namespace engine;

namespace {

class TransformTest : public enginetest::WorldTest {};

Mat4 Composed(const Transform& t) {
  const Mat4 local = glm::translate(Mat4(1.0f), t.GetLocalPosition()) * glm::mat4_cast(t.GetLocalRotation()) *
                     glm::scale(Mat4(1.0f), t.GetLocalScale());
  return t.GetParent() ? Composed(*t.GetParent()) * local : local;
}

TEST_F(TransformTest, AChangeAnywhereAboveRenewsTheCachedMatrixAndTheStampBelow) {
  struct Case {
    const char* name;
    std::function<void(Transform& root, Transform& middle, Transform& leaf, Transform& other)> change;
  } cases[] = {
      {"root moved", [](Transform& root, Transform&, Transform&, Transform&) { root.SetPosition({4.0f, 0.0f, 1.0f}); }},
      {"root turned", [](Transform& root, Transform&, Transform&, Transform&) { root.SetEulerAngles({0.0f, 90.0f, 0.0f}); }},
      {"middle scaled", [](Transform&, Transform& middle, Transform&, Transform&) { middle.SetLocalScale({2.0f, 1.0f, 3.0f}); }},
      {"middle rotated locally", [](Transform&, Transform& middle, Transform&, Transform&) { middle.Rotate({0.0f, 0.0f, 30.0f}); }},
      {"leaf placed in the world", [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.SetPosition({-1.0f, 2.0f, 0.0f}); }},
      {"leaf moved to another parent", [](Transform&, Transform&, Transform& leaf, Transform& other) { leaf.SetParent(&other, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& root = SceneObject::Create("Root").GetTransform();
    Transform& middle = SceneObject::Create("Middle").GetTransform();
    Transform& leaf = SceneObject::Create("Leaf").GetTransform();
    Transform& other = SceneObject::Create("Other").GetTransform();
    middle.SetParent(&root);
    leaf.SetParent(&middle);
    middle.SetLocalPosition({0.0f, 1.0f, 2.0f});
    leaf.SetLocalPosition({1.0f, 0.0f, 0.0f});
    other.SetPosition({0.0f, 0.0f, -5.0f});
    (void)leaf.WorldMatrix();  // cached
    const auto leafStamp = leaf.ChangeStamp();
    const auto otherStamp = other.ChangeStamp();
    c.change(root, middle, leaf, other);
    EXPECT_EQ(leaf.WorldMatrix(), Composed(leaf));
    EXPECT_NE(leaf.ChangeStamp(), leafStamp);
    EXPECT_EQ(other.ChangeStamp(), otherStamp) << "a transform that did not move keeps its stamp";
  }
}

}  // namespace
