#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/view/MeshView.h"

using namespace engine;

namespace {

using RegistrationTest = enginetest::WorldTest;

std::multiset<std::string> NamesOfAll() {
  std::multiset<std::string> names;
  for (const MeshView* view : MeshView::All()) names.insert(view->GetSceneObject().GetName() + ":" + view->mesh);
  return names;
}

// The 3D view draws from MeshView::All() alone, so a mesh that is gone must leave it and one
// that is made, copied or staged must be in it, however the others came and went.
TEST_F(RegistrationTest, AllHoldsEveryComponentOfItsKindThatExistsAndNoOther) {
  const auto make = [](const char* name, const char* mesh) -> SceneObject& {
    SceneObject& object = SceneObject::Create(name);
    object.Add<MeshView>().mesh = mesh;
    return object;
  };
  SceneObject& first = make("First", "box");
  SceneObject& second = make("Second", "tree");
  SceneObject& third = make("Third", "building");
  third.Add<MeshView>().mesh = "plane";
  SceneObject& fourth = make("Fourth", "sedan");
  Destroy(&first);  // the last made takes its place
  Frames(1);
  make("Fifth", "van");
  Destroy(&fourth);  // the one that moved
  Destroy(third.Get<MeshView>());
  world.CopyToStaging(second);  // a template copy: a second "Second"
  Frames(1);
  EXPECT_EQ(NamesOfAll(), (std::multiset<std::string>{"Second:tree", "Second:tree", "Third:plane", "Fifth:van"}));
}

}  // namespace
