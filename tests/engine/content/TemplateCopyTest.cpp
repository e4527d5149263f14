/*
 * Copies live object hierarchies with world.CreateFromTemplate and checks what the copy refers to
 * and when its components start. A reference to something inside the copied hierarchy must move to
 * the matching object in the copy, while one to anything outside must stay as it was. Linker holds
 * single, component and list references to test this, and counts its OnCreate calls.
 */
#include <gtest/gtest.h>

#include "engine/WorldFixture.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"

using namespace engine;

namespace {

// A registered component with references inside and outside its hierarchy.
class Linker : public Behaviour {
 public:
  Ref<SceneObject> Door;
  Ref<SceneObject> Outside;
  Ref<Linker> Partner;
  std::vector<Ref<SceneObject>> Parts;
  float Speed = 1.0f;
  // Left out of Describe, as it is a record of the instance's own start and not content to be
  // copied.
  int creations = 0;
  void OnCreate() override { ++creations; }
  static void Describe(TypeBuilder<Linker>& t) {
    t.Field("Door", &Linker::Door);
    t.Field("Outside", &Linker::Outside);
    t.Field("Partner", &Linker::Partner);
    t.Field("Parts", &Linker::Parts);
    t.Field("Speed", &Linker::Speed);
  }
};
ENGINE_REGISTER_COMPONENT(Linker)

class TemplateCopyTest : public enginetest::WorldTest {};

TEST_F(TemplateCopyTest, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  SceneObject& outside = SceneObject::Create("Street");
  SceneObject& car = SceneObject::Create("Car");
  SceneObject& door = SceneObject::Create("Door");
  door.GetTransform().SetParent(&car.GetTransform());
  door.GetTransform().SetLocalPosition({1, 0, 0});
  auto& linker = car.Add<Linker>();
  auto& doorLinker = door.Add<Linker>();
  linker.Door = &door;
  linker.Outside = &outside;
  linker.Partner = &doorLinker;
  // Mixes an inside and an outside reference in one list, so each element has to be decided by
  // itself.
  linker.Parts = {&door, &outside};
  linker.Speed = 7.0f;
  car.GetTransform().SetPosition({5, 0, 0});

  SceneObject& copy = world.CreateFromTemplate(car, world.ActiveScene());
  auto* copied = copy.Get<Linker>();
  ASSERT_NE(copied, nullptr);
  SceneObject* copiedDoor = &copy.GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_EQ(copied->Door.Get(), copiedDoor);
  EXPECT_EQ(copied->Partner.Get(), copiedDoor->Get<Linker>());
  EXPECT_EQ(copied->Outside.Get(), &outside);
  ASSERT_EQ(copied->Parts.size(), 2u);
  EXPECT_EQ(copied->Parts[0].Get(), copiedDoor);
  EXPECT_EQ(copied->Parts[1].Get(), &outside);
  EXPECT_FLOAT_EQ(copied->Speed, 7.0f);
  // The door sits 1 from the car and the car was moved to 5, so the copied door must be at 6 in
  // world space.
  EXPECT_FLOAT_EQ(copiedDoor->GetTransform().GetPosition().x, 6.0f);
  EXPECT_EQ(copied->creations, 1);
  // the original is untouched
  EXPECT_EQ(linker.Door.Get(), &door);
}

TEST_F(TemplateCopyTest, InactiveTemplateCopiesAsInactiveAndDoesNotWake) {
  SceneObject& original = SceneObject::Create("Template");
  original.SetActive(false);
  original.Add<Linker>();
  SceneObject& copy = world.CreateFromTemplate(original, world.ActiveScene());
  EXPECT_FALSE(copy.IsActiveSelf());
  // OnCreate waits for the first activation, so it has not run on the inactive copy;
  // SetActive(true) runs it straight away.
  EXPECT_EQ(copy.Get<Linker>()->creations, 0);
  copy.SetActive(true);
  EXPECT_EQ(copy.Get<Linker>()->creations, 1);
}

}  // namespace
