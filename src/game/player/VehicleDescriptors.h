#pragma once
// What ties the on-foot officer to the vehicles of a level: the vehicle kinds, the boarding
// states, the descriptor on each vehicle's boarding trigger, the officer's on-foot bundle and
// the per-kind records of the vehicle hub.
#include <vector>

#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class AudioSource;
class CapsuleCollider;
class PhysicsBody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace packages {
class BikeController;
class CarController;
class HelicopterController;
class TankController;
class ThirdPersonCharacter;
class ThirdPersonUserControl;
}  // namespace packages

namespace game {

enum class DriveableCategory : int { None = 0, Car = 1, Bike = 2, Helicopter = 3, Tank = 4 };

/// The index of a kind in every per-kind list (car 0, bike 1, helicopter 2, tank 3), or -1 for None
/// and values outside the enumeration.
int KindIndex(DriveableCategory category);

/// Phases of the car, helicopter and tank boarding; each is also the animator's "CarStatus".
enum class PlayerCarStatus : int { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6 };

/// Phases of the bike boarding; each is also the animator's "BikeStatus".
enum class PlayerBikeStatus : int { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };

/// The rider's limb targets on one bike.
struct IKPointsClass {
  engine::Ref<engine::SceneObject> rightHand;
  engine::Ref<engine::SceneObject> leftHand;
  engine::Ref<engine::SceneObject> rightFoot;
  engine::Ref<engine::SceneObject> leftFoot;
  static void Describe(engine::RecordBuilder<IKPointsClass>& r);
};

struct BikeComponents {
  engine::Ref<packages::BikeController> BikeDrive;
  game::IKPointsClass IKPointsClass;
  engine::Ref<engine::SceneObject> EventPoint;
  engine::Ref<engine::SceneObject> MyBike;
  engine::Ref<engine::AudioSource> CrashSound;
  engine::Ref<engine::SceneObject> PlayerPos;
  static void Describe(engine::RecordBuilder<BikeComponents>& r);
};

struct CarComponents {
  engine::Ref<packages::CarController> Car;
  static void Describe(engine::RecordBuilder<CarComponents>& r);
};

struct HelicopterComponents {
  engine::Ref<packages::HelicopterController> Helicopter;
  /// Shown while the officer flies this helicopter.
  engine::Ref<engine::SceneObject> Arrow;
  static void Describe(engine::RecordBuilder<HelicopterComponents>& r);
};

struct TankComponents {
  engine::Ref<packages::TankController> Tank;
  static void Describe(engine::RecordBuilder<TankComponents>& r);
};

/// The descriptor on a vehicle's boarding trigger (the object tagged "HandleTrigger"). Only the
/// part of its own kind is read.
class VehicleComponents : public engine::Behaviour {
 public:
  /// Boarding costs a rewarded video; cleared once the officer has boarded through one.
  bool IsRewarded = false;
  game::DriveableCategory DriveableCategory = game::DriveableCategory::None;
  /// Where the officer stands (position and rotation) to get in and out.
  engine::Ref<engine::SceneObject> handleTrigger;
  /// Swings 0 to 45 degrees about its local up axis; bikes have none.
  engine::Ref<engine::SceneObject> door;
  engine::Ref<engine::SceneObject> sitPoint;
  game::BikeComponents BikeComponents;
  game::CarComponents CarComponents;
  game::HelicopterComponents HelicopterComponents;
  game::TankComponents TankComponents;
  /// Shown while the vehicle stands free to board.
  engine::Ref<engine::SceneObject> GetInParticles;
  /// May be empty; helicopters never use theirs.
  engine::Ref<engine::SceneObject> PoliceLights;

  static void Describe(engine::TypeBuilder<VehicleComponents>& t);
};

/// The officer on foot: body, collider, character, controls, camera, canvas and parent.
struct ThirdPersonComponents {
  engine::Ref<engine::PhysicsBody> m_Rigidbody;
  engine::Ref<engine::CapsuleCollider> m_Collider;
  float ColliderRadius = 0.0f;
  float ColliderHeight = 0.0f;
  engine::Ref<packages::ThirdPersonCharacter> CharacterComponent;
  engine::Ref<packages::ThirdPersonUserControl> UserControls;
  engine::Ref<engine::SceneObject> Camera;
  engine::Ref<engine::SceneObject> Canvas;
  /// The officer's parent on foot; empty means the scene root.
  engine::Ref<engine::SceneObject> ThirdPersonRootObject;

  /// Walking (true: dynamic body, collider, character and controls on) or carried (false).
  /// Leaves the camera, the canvas and the parent alone.
  void SetActive(bool active);

  static void Describe(engine::RecordBuilder<ThirdPersonComponents>& r);
};

/// The vehicles of one kind that the reward buttons can spawn, by position in the list.
struct VehicleTemplateList {
  std::vector<engine::TemplateRef> Templates;
  static void Describe(engine::RecordBuilder<VehicleTemplateList>& r);
};

/// The screen and camera objects of one vehicle kind.
struct ControllerObjects {
  engine::Ref<engine::SceneObject> Camera;
  engine::Ref<engine::SceneObject> ControllerCanvas;
  engine::Ref<engine::SceneObject> GetInButton;
  /// The ad badge on the get-in button.
  engine::Ref<engine::SceneObject> AdHeader;
  static void Describe(engine::RecordBuilder<ControllerObjects>& r);
};

}  // namespace game
