#pragma once
// The world: owns every scene object, runs the frame and the lifecycle of behaviours.
//
// One frame: fixed updates with the physics step hooks while the fixed-step accumulator
// allows → update → timed routines and delayed calls that are due → late update →
// deferred destroys → end-of-frame hooks (scene changes, input reset). A held frame runs
// only the last two.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/Routine.h"

namespace engine {

struct TimeState {
  double time = 0.0;            // scaled seconds since start
  double realSinceStart = 0.0;  // real seconds since start
  double fixedTime = 0.0;
  float frameSeconds = 0.0f;
  float realFrameSeconds = 0.0f;
  float timeScale = 1.0f;
  float physicsStepSeconds = 0.02f;
  float maximumFrameSeconds = 1.0f / 3.0f;
  // physics steps one frame may run: past them a slow frame slows the game down instead of
  // making the next frame slower still
  int maximumStepsPerFrame = 4;
  std::uint64_t frameNumber = 0;
  bool inFixedStep = false;
};

/// A long-lived engine service owned by the world (physics, audio, prefs, ...).
class WorldService {
 public:
  virtual ~WorldService() = default;
};

struct SceneRecord {
  SceneId id = 0;
  std::string name;
  int buildIndex = -1;
  std::vector<SceneObject*> roots;
};

class World {
 public:
  static constexpr SceneId kPersistentScene = 0;
  /// Objects being built (or kept as templates) live here, outside every scene, and never run.
  static constexpr SceneId kStagingScene = -1;

  explicit World(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world behaviours live in; exactly one exists at a time.
  static World& Current();
  static bool HasCurrent();

  // --- objects ---------------------------------------------------------------------------
  SceneObject& CreateObject(std::string name, SceneId scene);
  SceneObject& CreateObject(std::string name) { return CreateObject(std::move(name), activeScene_); }
  void QueueDestroy(SceneObject& object);
  void QueueDestroy(Component& component);
  /// Destroys at once, running OnDisable and OnDestroy (scene unloads, shutdown).
  void DestroyNow(SceneObject& object);
  /// Moves a staged root (and its children) into a scene, waking its behaviours.
  void Adopt(SceneObject& root, SceneId scene);
  /// Deep copy: components and their field values, with references that point inside the
  /// copied hierarchy remapped to the copy. The copy is a root of `scene`.
  SceneObject& CreateFromTemplate(const SceneObject& original, SceneId scene);
  /// The same copy, left in staging (not yet created) for the caller to finish and adopt.
  SceneObject& CopyToStaging(const SceneObject& original);
  void MoveToPersistentScene(SceneObject& root);
  std::size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  // --- scenes ----------------------------------------------------------------------------
  SceneId CreateScene(std::string name, int buildIndex);
  /// Destroys every object of the scene at once and forgets it.
  void UnloadScene(SceneId scene);
  const SceneRecord* GetScene(SceneId scene) const;
  SceneId ActiveScene() const { return activeScene_; }
  void SetActiveScene(SceneId scene) { activeScene_ = scene; }
  const std::vector<SceneRecord>& Scenes() const { return scenes_; }
  /// The loaded scenes as their screens stack, bottom first: what is kept across scenes (a
  /// notice, the ad panels) lies over the scene it is carried into.
  std::vector<const SceneRecord*> ScenesBottomToTop() const;
  /// Resolves "Root/Child/Grandchild" within one scene (or staging), active or not.
  SceneObject* FindByPath(SceneId scene, std::string_view path) const;
  /// Resolves a path in the active scene first, then in the other loaded scenes.
  SceneObject* FindByPath(std::string_view path) const;

  // --- frame -----------------------------------------------------------------------------
  /// Runs one frame with the real time that passed on the clock since the last frame.
  void RunFrame();
  /// Advances a simulated clock by `seconds` and runs one frame.
  void Step(double seconds);
  TimeState& Time() { return time_; }
  const TimeState& Time() const { return time_; }
  Clock& GetClock() { return *clock_; }

  /// Runs after each fixed update (the physics step and its trigger callbacks).
  void AddFixedStepHook(std::function<void()> hook);
  /// Runs at the start of every frame, before its input and physics.
  void AddStartOfFrameHook(std::function<void()> hook);
  /// Runs at the end of every frame, after the deferred destroys.
  void AddEndOfFrameHook(std::function<void()> hook);

  /// While the game is held (a full-screen ad covers it), frames pass without it: real time
  /// and the end-of-frame hooks go on, while scaled time, physics, behaviours, timed routines
  /// and delayed calls stand still and sounds stop where they are. Behaviours are not told:
  /// no application pause or resume is sent, and they carry on where they stood.
  void HoldGame(bool held);
  bool IsGameHeld() const { return gameHeld_; }

  /// Delivers application pause (true) or resume (false) to every running behaviour.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return applicationPaused_; }

  // --- routines --------------------------------------------------------------------------
  RoutineId StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Behaviour& owner);
  std::size_t RoutineCount() const;

  // --- services --------------------------------------------------------------------------
  template <class T>
  T& Service() {
    for (auto& [type, service] : services_)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*service);
    auto created = std::make_unique<T>(*this);
    T& ref = *created;
    services_.emplace_back(std::type_index(typeid(T)), std::move(created));
    return ref;
  }
  template <class T>
  T* FindService() {
    for (auto& [type, service] : services_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    return nullptr;
  }

  // --- lifecycle (called by objects and behaviours) ---------------------------------------
  void OnComponentAttached(SceneObject& object, Component& component);
  void OnBehaviourEnabledChanged(Behaviour& behaviour);
  void OnActiveChanged(SceneObject& object);
  void OnParentChanged(SceneObject& object, Transform* oldParent);
  /// From a transform that reports its moves (Transform::ReportMoves).
  void ReportMoved(SceneObject& object) { movedObjects_.emplace_back(&object); }
  /// Replaces `moved` with the objects whose reporting transforms moved since the last call,
  /// each once (destroyed ones read as empty). Both lists keep their storage, so a caller
  /// asking every step allocates nothing once they have grown.
  void TakeMovedObjects(std::vector<Ref<SceneObject>>& moved);

 private:
  struct RoutineEntry;
  void ActivateBehaviour(Behaviour& behaviour);
  void DeactivateBehaviour(Behaviour& behaviour);
  void PropagateActive(SceneObject& root);
  bool ComputeActiveInHierarchy(const SceneObject& object) const;
  void RunPendingStarts();
  void AddToLists(Behaviour& behaviour);
  void RemoveFromLists(Behaviour& behaviour);
  void CompactLists();
  template <auto Method>
  void Dispatch(std::vector<Behaviour*>& list);
  void ResumeRoutines();
  /// Deferred destroys and the end-of-frame hooks.
  void EndFrame();
  bool ResumeEntry(RoutineEntry& entry);
  void StopRoutinesOfObject(const SceneObject& object);
  void FlushDestroys();
  void DestroyTogether(const std::vector<SceneObject*>& roots);
  void Free(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void SetSceneRecursive(SceneObject& object, SceneId scene);
  std::vector<SceneObject*>* RootsOf(SceneId scene);
  /// Adds a root object to the root list of its scene, or takes it out (both in constant time
  /// for staging and for the newest roots of a scene).
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  void ShutDown();

  std::unique_ptr<Clock> clock_;
  double lastRealSeconds_ = 0.0;
  double fixedAccumulator_ = 0.0;
  TimeState time_;
  bool applicationPaused_ = false;
  bool gameHeld_ = false;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneRecord> scenes_;
  std::vector<SceneObject*> stagingRoots_;
  SceneId nextScene_ = 1;
  SceneId activeScene_ = kPersistentScene;

  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> physicsSteps_;
  std::vector<Behaviour*> afterFrames_;
  bool listsDirty_ = false;
  std::vector<Ref<Behaviour>> pendingStarts_;

  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutine_ = 1;

  std::vector<Ref<SceneObject>> movedObjects_;

  std::vector<std::function<void()>> fixedStepHooks_;
  std::vector<std::function<void()>> startOfFrameHooks_;
  std::vector<std::function<void()>> endOfFrameHooks_;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
};

}  // namespace engine
