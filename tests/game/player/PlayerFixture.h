/*
 * Builds the whole scene in the constructor, in the order managers, hub, officer, and then runs
 * two frames so that start-up code is over before a test body begins. Tests add vehicles with
 * MakeVehicle and move the officer with WalkTo and WalkAway, which teleport him and run a few
 * frames for the triggers to react. The members are plain pointers into the scene, set by the Make
 * functions. Game time advances only when a test or a helper runs frames.
 */
#pragma once
// A game scene built in code for the driver and the vehicle hub: flat ground, the officer
// with his on-foot bundle, the hub with the four kinds' cameras, controls, get-in buttons
// and ad badges, a game manager, a sound manager, the ad manager on a simulated network
// (not started unless a test starts it), and vehicles laid out like their templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ads/AdsFixture.h"
#include "game/core/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/player/Controllers.h"
#include "game/player/Driver.h"
#include "game/player/VehicleDescriptors.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/packages/bike/BikeCamera.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/bike/BikeRiderAnimation.h"
#include "platform/packages/bike/BikeSound.h"
#include "platform/packages/camera/Camera.h"
#include "platform/packages/camera/FollowCameraRig.h"
#include "platform/packages/car/CarCamera.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/character/ThirdPersonCharacter.h"
#include "platform/packages/character/ThirdPersonUserControl.h"
#include "platform/packages/helicopter/HelicopterControlPanel.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/tank/TankCamera.h"
#include "platform/packages/tank/TankController.h"
#include "platform/packages/tank/TankGunController.h"
#include "platform/packages/tank/WallClipProtection.h"

namespace playertest {

using engine::SceneObject;
using engine::Vec3;
using game::DriveableCategory;

/// A vehicle and the parts of its descriptor.
struct Vehicle {
  SceneObject* root = nullptr;
  // The descriptor sits on the trigger child, not on the root.
  game::VehicleComponents* descriptor = nullptr;
  // Exists for every kind, although a bike's descriptor does not refer to it.
  SceneObject* door = nullptr;
  SceneObject* seat = nullptr;
  SceneObject* point = nullptr;
  // Created switched off for every kind; a helicopter's descriptor leaves it out.
  SceneObject* lights = nullptr;
  SceneObject* particles = nullptr;
};

class PlayerTest : public gametest::AdsTest {
 protected:
  PlayerTest() {
    // These are static members, so values left by an earlier test in the same process would carry
    // over without this reset.
    game::Controllers::IsQuestActive = false;
    game::Controllers::CurrentQuest = 0;
    game::Controllers::CurrentLog.clear();
    game::SoundManager::CanPlaySound = true;

    SceneObject& ground = SceneObject::Create("Ground");
    auto& floor = ground.Add<engine::BoxCollider>();
    floor.SetSize({400.0f, 1.0f, 400.0f});
    // The box is 1 unit high and centred at -0.5, which puts its upper face exactly at y = 0.
    floor.SetCenter({0.0f, -0.5f, 0.0f});

    MakeManagers();
    MakeHub();
    MakeOfficer();
    Frames(2);
  }

  SceneObject& Child(SceneObject& parent, const std::string& name, const Vec3& local = Vec3(0.0f)) {
    SceneObject& child = SceneObject::Create(name);
    // The parent is set first, so that the position given next is an offset in the parent's space.
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition(local);
    return child;
  }
  SceneObject& Hidden(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    object.SetActive(false);
    return object;
  }

  void MakeManagers() {
    SceneObject& ui = SceneObject::Create("Game UI");
    manager = &ui.Add<game::GameManager>();
    manager->LevelFailPanel = &Hidden("Level Fail Panel");
    // Kept short so that tests waiting for the panel need few frames.
    manager->PanelDelay = 0.5f;
    speedQuest = &SceneObject::Create("Speed Zone");
    // The same object is kept in the fixture's own field, so a test can see whether boarding hides
    // it.
    manager->speedQuest = {speedQuest};

    SceneObject& sound = SceneObject::Create("Sound Manager");
    siren = &sound.Add<engine::AudioSource>();
    // The source must stay silent until game code plays it, or a test could not tell who started
    // it.
    siren->playOnEnable = false;
    siren->loop = true;
    siren->clip = engine::LoadAsset<engine::AudioClip>("audio/siren_loop.wav");
    sounds = &sound.Add<game::SoundManager>();
    sounds->SirenSound = siren;

    SceneObject& panel = SceneObject::Create("Helicopter Panel");
    rotor = &panel.Add<engine::AudioSource>();
    rotor->playOnEnable = false;
    rotor->loop = true;
    rotor->clip = engine::LoadAsset<engine::AudioClip>("audio/music_loop.wav");
    panel.Add<packages::HelicopterControlPanel>().HelicopterSound = rotor;
  }

  void MakeHub() {
    SceneObject& object = SceneObject::Create("Controllers");
    hub = &object.Add<game::Controllers>();
    // The order matters: an entry's position in hub->Controller is looked up through KindIndex
    // and, just below, through the fixed numbers 0 to 3.
    const char* kinds[] = {"Car", "Bike", "Helicopter", "Tank"};
    for (const char* kind : kinds) {
      game::ControllerObjects objects;
      // Camera, controls, button and badge all begin hidden, so whatever a test finds visible was
      // switched on by the code under test.
      SceneObject& camera = Hidden(std::string(kind) + " Camera");
      camera.Add<packages::Camera>();
      objects.Camera = &camera;
      objects.ControllerCanvas = &Hidden(std::string(kind) + " Controls");
      objects.GetInButton = &Hidden(std::string(kind) + " Get In");
      objects.AdHeader = &Hidden(std::string(kind) + " Ad Badge");
      hub->Controller.push_back(objects);
    }
    CameraObject(0).Add<packages::CarCamera>();
    CameraObject(1).Add<packages::BikeCamera>();
    CameraObject(2).Add<packages::FollowCameraRig>();
    SceneObject& tankCamera = CameraObject(3);
    // Both tank camera components start disabled, unlike the camera components of the other kinds.
    tankCamera.Add<packages::TankCamera>().SetEnabled(false);
    tankCamera.Add<packages::WallClipProtection>().SetEnabled(false);
    SceneObject& mount = Child(tankCamera, "Mount");
    turretView = &Child(mount, "Turret View");
    turretView->SetActive(false);
    // One empty template list per kind, so indexing by kind stays in range.
    hub->VehicleTemplateLists.resize(4);
    hub->RewardVehicleTransform = &SceneObject::Create("Reward Spawn");
    // Well away from the row at z = 10 where the prompt tests place their vehicles.
    hub->RewardVehicleTransform->GetTransform().SetPosition({40.0f, 0.0f, 40.0f});
  }

  void MakeOfficer() {
    officer = &SceneObject::Create("PoliceMan");
    officer->SetTag("PoliceMan");
    auto& capsule = officer->Add<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // Half of the 1.8 height, so the capsule's lower end is at the officer's origin and he stands
    // on the ground at y = 0.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    auto& body = officer->Add<engine::PhysicsBody>();
    body.mass = 80.0f;
    animator = &officer->Add<engine::Animator>();
    animator->graph = engine::AnimatorGraph::Load("animators/officer.json");
    auto& character = officer->Add<packages::ThirdPersonCharacter>();
    auto& controls = officer->Add<packages::ThirdPersonUserControl>();
    auto& rider = officer->Add<packages::BikeRiderAnimation>();
    // The rider animation belongs to the bike, so it is off while the officer is on foot.
    rider.SetEnabled(false);
    driver = &officer->Add<game::Driver>();
    driver->m_Animator = animator;
    // The same graph the animator starts with, so going back to it restores the on-foot animation.
    driver->ThirdPersonController = animator->graph;
    driver->BikeRiderController = engine::AnimatorGraph::Load("animators/bike_rider.json");
    driver->RiderAnimation = &rider;
    driver->Pelvis = &Child(*officer, "Pelvis", {0.0f, 1.0f, 0.0f});
    // This must not be empty: a driver who has no lights does not take over those of a vehicle he
    // boards.
    driver->PoliceLights = &SceneObject::Create("Initial Lights");
    // A reference, so the assignments below fill the driver's own bundle and not a copy.
    game::ThirdPersonComponents& foot = driver->ThirdPersonComponents;
    foot.m_Rigidbody = &body;
    foot.m_Collider = &capsule;
    foot.CharacterComponent = &character;
    foot.UserControls = &controls;
    footCamera = &SceneObject::Create("On Foot Camera");
    foot.Camera = footCamera;
    footCanvas = &SceneObject::Create("On Foot Canvas");
    foot.Canvas = footCanvas;
  }

  SceneObject& CameraObject(int kind) { return *hub->Controller[kind].Camera.Get(); }
  // Meant for the four real kinds; the index is not checked against the size of the list.
  game::ControllerObjects& Objects(DriveableCategory kind) { return hub->Controller[game::KindIndex(kind)]; }
  bool GetInShown(DriveableCategory kind) { return Objects(kind).GetInButton->IsActiveSelf(); }
  bool BadgeShown(DriveableCategory kind) { return Objects(kind).AdHeader->IsActiveSelf(); }

  /// A vehicle at `position` facing +Z, boarded from its left (-X) side.
  Vehicle MakeVehicle(DriveableCategory kind, const Vec3& position, bool rewarded = false) {
    Vehicle v;
    const std::string name = kind == DriveableCategory::Car          ? "Police Car"
                             : kind == DriveableCategory::Bike       ? "Police Bike"
                             : kind == DriveableCategory::Helicopter ? "Police Helicopter"
                                                                     : "Tank";
    v.root = &SceneObject::Create(name);
    v.root->GetTransform().SetPosition(position);
    auto& body = v.root->Add<engine::PhysicsBody>();
    // Kinematic, so the vehicle stays where the test put it instead of falling or being pushed.
    body.kinematic = true;
    SceneObject& trigger = Child(*v.root, "Handle Trigger", {-2.0f, 0.0f, 0.0f});
    trigger.SetTag("HandleTrigger");
    auto& box = trigger.Add<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({2.0f, 2.0f, 2.0f});
    // With the child's offset of -2 the box covers x from -3 to -1, y from 0 to 2 and z from -1 to
    // 1 around the vehicle.
    box.SetCenter({0.0f, 1.0f, 0.0f});
    v.descriptor = &trigger.Add<game::VehicleComponents>();
    v.point = &Child(*v.root, "Handle Point", {-2.0f, 0.0f, 0.0f});
    // A yaw of 90 degrees turns the point's forward direction from +Z to +X, towards the vehicle.
    v.point->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    v.door = &Child(*v.root, "Door", {-0.9f, 0.8f, 0.5f});
    v.seat = &Child(*v.root, "Seat", {-0.4f, 0.5f, 0.0f});
    v.lights = &Child(*v.root, "Police Lights", {0.0f, 1.6f, 0.0f});
    v.lights->SetActive(false);
    v.particles = &Child(*v.root, "Get In Particles");
    game::VehicleComponents& d = *v.descriptor;
    d.IsRewarded = rewarded;
    d.DriveableCategory = kind;
    d.handleTrigger = v.point;
    d.door = v.door;
    d.sitPoint = v.seat;
    d.GetInParticles = v.particles;
    d.PoliceLights = v.lights;
    switch (kind) {
      case DriveableCategory::Car:
        d.CarComponents.Car = &v.root->Add<packages::CarController>();
        break;
      case DriveableCategory::Bike: {
        auto& bike = v.root->Add<packages::BikeController>();
        // The controller waits disabled, so the bike does not drive before somebody boards it.
        bike.SetEnabled(false);
        auto& engineSound = v.root->Add<engine::AudioSource>();
        engineSound.playOnEnable = false;
        auto& bikeSound = v.root->Add<packages::BikeSound>();
        bikeSound.engineSound = &engineSound;
        bike.bikeSound = &bikeSound;
        d.BikeComponents.BikeDrive = &bike;
        d.BikeComponents.MyBike = v.root;
        // The rider's place is the same seat object that serves as sitPoint.
        d.BikeComponents.PlayerPos = v.seat;
        d.BikeComponents.IKPointsClass.rightHand = &Child(*v.root, "Right Grip", {0.3f, 1.0f, 0.6f});
        d.BikeComponents.IKPointsClass.leftHand = &Child(*v.root, "Left Grip", {-0.3f, 1.0f, 0.6f});
        // The shared code above has already assigned a door, so it is taken out again for the
        // bike.
        d.door = nullptr;
        break;
      }
      case DriveableCategory::Helicopter: {
        auto& helicopter = v.root->Add<packages::HelicopterController>();
        helicopter.SetEnabled(false);
        d.HelicopterComponents.Helicopter = &helicopter;
        d.HelicopterComponents.Arrow = &Child(*v.root, "Arrow");
        d.HelicopterComponents.Arrow->SetActive(false);
        // Also undoes the shared assignment; v.lights still points to an object, but the
        // descriptor no longer names it.
        d.PoliceLights = nullptr;
        break;
      }
      case DriveableCategory::Tank: {
        d.TankComponents.Tank = &v.root->Add<packages::TankController>();
        // Only the gun starts disabled; the tank controller itself is left enabled.
        v.root->Add<packages::TankGunController>().SetEnabled(false);
        SceneObject& hull = Child(*v.root, "Body");
        // The tag is on a child, not on the root that carries the physics body.
        hull.SetTag("Tank");
        break;
      }
      case DriveableCategory::None:
        break;
    }
    return v;
  }

  /// Puts the officer on the vehicle's boarding point (inside its trigger), facing it.
  void WalkTo(const Vehicle& v) {
    // For a vehicle at x = 10 the point is at x = 8 and the officer lands at x = 7.7, inside the
    // trigger's range of 7 to 9. The offset is in world space, so it fits vehicles that have not
    // been turned.
    officer->GetTransform().SetPose(v.point->GetTransform().GetPosition() + Vec3(-0.3f, 0.0f, 0.0f),
                                                   engine::FromEuler({0.0f, 60.0f, 0.0f}));
    // At 60 frames a second this is 50 ms, longer than one 20 ms physics step, so the trigger has
    // noticed him on return.
    Frames(3);
  }
  void WalkAway() {
    // Far from the places where vehicles are put, so he leaves whatever trigger he was in.
    officer->GetTransform().SetPosition({-30.0f, 0.0f, -30.0f});
    Frames(3);
  }
  engine::InputState& Input() { return world->Service<engine::InputState>(); }
  /// The get-in key down for one frame, and one frame more: a press seen in a frame without
  /// a physics step reaches the trigger step in the next one.
  void TapGetIn() {
    // Press and release are both queued before the next frame, and the input still reports the key
    // as down for that one frame.
    Input().PressKey("F");
    Input().ReleaseKey("F");
    Frames(2);
  }
  /// Runs frames until `done` holds; false when `seconds` pass first.
  bool RunUntil(const std::function<bool()>& done, double seconds = 15.0) {
    // Seconds are turned into frames at 60 per second, so the default of 15 allows 900 frames. The
    // condition is tested before each frame, and one that already holds costs no time.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    // The last frame of the loop has not been tested yet, so its result is checked here.
    return done();
  }
  float CarStatusParameter() { return animator->GetFloat("CarStatus"); }
  float BikeStatusParameter() { return animator->GetFloat("BikeStatus"); }
  // Measures how far the door has turned from its closed pose, which is the identity rotation; it
  // does not tell the direction.
  float DoorAngle(const Vehicle& v) { return engine::Angle(v.door->GetTransform().GetLocalRotation(), engine::IdentityRotation()); }

  game::GameManager* manager = nullptr;
  game::SoundManager* sounds = nullptr;
  game::Controllers* hub = nullptr;
  game::Driver* driver = nullptr;
  engine::Animator* animator = nullptr;
  engine::AudioSource* siren = nullptr;
  engine::AudioSource* rotor = nullptr;
  SceneObject* officer = nullptr;
  SceneObject* footCamera = nullptr;
  SceneObject* footCanvas = nullptr;
  SceneObject* speedQuest = nullptr;
  SceneObject* turretView = nullptr;
};

}  // namespace playertest
