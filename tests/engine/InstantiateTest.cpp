/*
 * Checks World::Instantiate, which copies a GameObject with its children and components. Linker
 * holds references into and out of the copied tree; those to objects inside must lead to the
 * copies, while those to objects outside must stay as they are. The tests also check that a copy
 * takes over the active state of its template, and with it the moment when Awake runs.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

using namespace engine;

namespace {

// A registered component with references inside and outside its hierarchy.
class Linker : public Behaviour {
 public:
  Ref<GameObject> Door;
  Ref<GameObject> Outside;
  Ref<Linker> Partner;
  std::vector<Ref<GameObject>> Parts;
  float Speed = 1.0f;
  // Not listed in Describe, so a copy counts from 0. The original is at 1 by the time it is
  // copied, so a carried-over count would show as 2.
  int awakes = 0;
  void Awake() override { ++awakes; }
  static void Describe(TypeBuilder<Linker>& t) {
    t.Field("Door", &Linker::Door);
    t.Field("Outside", &Linker::Outside);
    t.Field("Partner", &Linker::Partner);
    t.Field("Parts", &Linker::Parts);
    t.Field("Speed", &Linker::Speed);
  }
};
ENGINE_REGISTER_COMPONENT(Linker)

class InstantiateTest : public enginetest::WorldTest {};

TEST_F(InstantiateTest, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  GameObject& outside = GameObject::Create("Street");
  GameObject& car = GameObject::Create("Car");
  GameObject& door = GameObject::Create("Door");
  door.GetTransform().SetParent(&car.GetTransform());
  door.GetTransform().SetLocalPosition({1, 0, 0});
  auto& linker = car.AddComponent<Linker>();
  auto& doorLinker = door.AddComponent<Linker>();
  linker.Door = &door;
  linker.Outside = &outside;
  linker.Partner = &doorLinker;
  // One list with both kinds of reference: each element has to be remapped or kept on its own.
  linker.Parts = {&door, &outside};
  linker.Speed = 7.0f;
  car.GetTransform().SetPosition({5, 0, 0});

  GameObject& copy = world.Instantiate(car, world.ActiveScene());
  auto* copied = copy.GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  GameObject* copiedDoor = &copy.GetTransform().GetChild(0)->GetGameObject();
  EXPECT_EQ(copied->Door.Get(), copiedDoor);
  EXPECT_EQ(copied->Partner.Get(), copiedDoor->GetComponent<Linker>());
  EXPECT_EQ(copied->Outside.Get(), &outside);
  ASSERT_EQ(copied->Parts.size(), 2u);
  EXPECT_EQ(copied->Parts[0].Get(), copiedDoor);
  EXPECT_EQ(copied->Parts[1].Get(), &outside);
  EXPECT_FLOAT_EQ(copied->Speed, 7.0f);
  // The car stands at x 5 and the door at local x 1, so the copied door must be at 5 + 1 = 6. That
  // holds only if it hangs under the copied car with its local position kept.
  EXPECT_FLOAT_EQ(copiedDoor->GetTransform().GetPosition().x, 6.0f);
  EXPECT_EQ(copied->awakes, 1);
  // the original is untouched
  EXPECT_EQ(linker.Door.Get(), &door);
}

TEST_F(InstantiateTest, InactiveTemplateCopiesAsInactiveAndDoesNotWake) {
  GameObject& original = GameObject::Create("Template");
  // Must come before AddComponent, which would otherwise run Awake at once on an active object.
  original.SetActive(false);
  original.AddComponent<Linker>();
  GameObject& copy = world.Instantiate(original, world.ActiveScene());
  EXPECT_FALSE(copy.IsActiveSelf());
  EXPECT_EQ(copy.GetComponent<Linker>()->awakes, 0);
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<Linker>()->awakes, 1);
}

}  // namespace
