/*
 * Maps a vehicle kind to its list index, names the fields of the descriptor records for the
 * engine's builders, and switches the officer between walking and being carried. VehicleComponents
 * holds one record per kind, and each record describes its own fields, so a new field needs a line
 * in the Describe of the struct that owns it. The only code here that changes the scene is
 * ThirdPersonComponents::SetActive.
 */
#include "game/player/VehicleDescriptors.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/character/ThirdPersonCharacter.h"
#include "platform/packages/character/ThirdPersonUserControl.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/tank/TankController.h"

namespace game {

int KindIndex(DriveableCategory category) {
  switch (category) {
    case DriveableCategory::Car:
    case DriveableCategory::Bike:
    case DriveableCategory::Helicopter:
    case DriveableCategory::Tank:
      // None takes the value 0, so the real kinds start at 1 and the index is one less: Tank is 4
      // and gives 3. Reordering the enumeration would shift every list indexed through this.
      return static_cast<int>(category) - 1;
    case DriveableCategory::None:
      break;
  }
  // None arrives here by its break, and a number cast to the enumeration that matches no case
  // falls past the switch. The result must be checked before it is used as an index.
  return -1;
}

// Each string is paired with a member pointer, so renaming a member in C++ does not change the
// name it is registered under.
void IKPointsClass::Describe(engine::RecordBuilder<IKPointsClass>& r) {
  r.Field("rightHand", &IKPointsClass::rightHand);
  r.Field("leftHand", &IKPointsClass::leftHand);
  r.Field("rightFoot", &IKPointsClass::rightFoot);
  r.Field("leftFoot", &IKPointsClass::leftFoot);
}

void BikeComponents::Describe(engine::RecordBuilder<BikeComponents>& r) {
  r.Field("BikeDrive", &BikeComponents::BikeDrive);
  // The member has the same name as its type; this pointer means the member, the four limb targets
  // as one nested record.
  r.Field("IKPointsClass", &BikeComponents::IKPointsClass);
  r.Field("EventPoint", &BikeComponents::EventPoint);
  r.Field("MyBike", &BikeComponents::MyBike);
  r.Field("CrashSound", &BikeComponents::CrashSound);
  r.Field("PlayerPos", &BikeComponents::PlayerPos);
}

void CarComponents::Describe(engine::RecordBuilder<CarComponents>& r) { r.Field("Car", &CarComponents::Car); }

void HelicopterComponents::Describe(engine::RecordBuilder<HelicopterComponents>& r) {
  r.Field("Helicopter", &HelicopterComponents::Helicopter);
  r.Field("Arrow", &HelicopterComponents::Arrow);
}

void TankComponents::Describe(engine::RecordBuilder<TankComponents>& r) { r.Field("Tank", &TankComponents::Tank); }

void VehicleComponents::Describe(engine::TypeBuilder<VehicleComponents>& t) {
  t.Field("IsRewarded", &VehicleComponents::IsRewarded);
  t.Field("DriveableCategory", &VehicleComponents::DriveableCategory);
  t.Field("handleTrigger", &VehicleComponents::handleTrigger);
  t.Field("door", &VehicleComponents::door);
  t.Field("sitPoint", &VehicleComponents::sitPoint);
  // The records of all four kinds are registered for every vehicle, whatever its DriveableCategory
  // says.
  t.Field("BikeComponents", &VehicleComponents::BikeComponents);
  t.Field("CarComponents", &VehicleComponents::CarComponents);
  t.Field("HelicopterComponents", &VehicleComponents::HelicopterComponents);
  t.Field("TankComponents", &VehicleComponents::TankComponents);
  t.Field("GetInParticles", &VehicleComponents::GetInParticles);
  t.Field("PoliceLights", &VehicleComponents::PoliceLights);
}
ENGINE_REGISTER_COMPONENT(VehicleComponents)

namespace {

// Looks a reference up and logs an error naming the field when nothing is there. It still returns
// the null pointer, so the caller has to test the result before using it.
template <class T>
T* Required(const engine::Ref<T>& ref, const char* field) {
  T* target = ref.Get();
  if (!target) engine::Log::Error(std::string("ThirdPersonComponents.") + field + " is missing");
  return target;
}

}  // namespace

// Each part is looked up and switched on its own: if the collider is missing, one error is logged
// and the body, character and controls still change. Calling it twice with the same value sets the
// same state again.
void ThirdPersonComponents::SetActive(bool active) {
  // The flag is inverted: walking (true) needs a dynamic body, so kinematic becomes false, while a
  // carried officer is kinematic.
  if (auto* body = Required(m_Rigidbody, "m_Rigidbody")) body->kinematic = !active;
  if (auto* collider = Required(m_Collider, "m_Collider")) collider->SetEnabled(active);
  if (auto* character = Required(CharacterComponent, "CharacterComponent")) character->SetEnabled(active);
  if (auto* controls = Required(UserControls, "UserControls")) controls->SetEnabled(active);
}

void ThirdPersonComponents::Describe(engine::RecordBuilder<ThirdPersonComponents>& r) {
  r.Field("m_Rigidbody", &ThirdPersonComponents::m_Rigidbody);
  r.Field("m_Collider", &ThirdPersonComponents::m_Collider);
  r.Field("ColliderRadius", &ThirdPersonComponents::ColliderRadius);
  r.Field("ColliderHeight", &ThirdPersonComponents::ColliderHeight);
  r.Field("CharacterComponent", &ThirdPersonComponents::CharacterComponent);
  r.Field("UserControls", &ThirdPersonComponents::UserControls);
  r.Field("Camera", &ThirdPersonComponents::Camera);
  r.Field("Canvas", &ThirdPersonComponents::Canvas);
  r.Field("ThirdPersonRootObject", &ThirdPersonComponents::ThirdPersonRootObject);
}

void VehicleTemplateList::Describe(engine::RecordBuilder<VehicleTemplateList>& r) {
  r.Field("Templates", &VehicleTemplateList::Templates);
}

void ControllerObjects::Describe(engine::RecordBuilder<ControllerObjects>& r) {
  r.Field("Camera", &ControllerObjects::Camera);
  r.Field("ControllerCanvas", &ControllerObjects::ControllerCanvas);
  r.Field("GetInButton", &ControllerObjects::GetInButton);
  r.Field("AdHeader", &ControllerObjects::AdHeader);
}

}  // namespace game
