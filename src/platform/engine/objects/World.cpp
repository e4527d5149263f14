/*
 * Drives a tree of scene objects through creation, activation, per-frame callbacks, coroutine
 * waits and destruction. RunFrame is the spine: it advances the time state, runs pending starts,
 * fixed steps, updates, due routines and after-frame callbacks, and then EndFrame flushes queued
 * destroys and compacts the callback lists. Activity changes funnel through PropagateActive into
 * ActivateBehaviour and DeactivateBehaviour, which decide when a behaviour enters or leaves those
 * lists. Callbacks may create, reparent or destroy things in the middle of a loop, so the loops
 * around them hold Ref handles, index vectors that can grow, or null out slots and compact them
 * later.
 */
#include "platform/engine/objects/World.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace engine {

namespace {
// Cleared only after ShutDown has finished, so that OnDestroy callbacks during teardown can still
// reach World::Current().
World* g_current = nullptr;
// float noise of accumulated frame times must not push a wait into the next frame
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// One coroutine and its wait state. Entries sit behind unique_ptr, so a reference to one stays
// valid when a resumed routine starts another and routines_ grows. Stopping just sets a flag;
// ResumeRoutines destroys the handle and erases the entry later.
struct World::RoutineEntry {
  RoutineId id = 0;
  Ref<Behaviour> owner;
  Routine::Handle handle;
  WaitKind kind = WaitKind::NextFrame;
  // Measured on time_.time or time_.realSinceStart, depending on kind; other kinds leave it
  // untouched.
  double resumeAt = 0.0;
  // Frame of the last suspension. ResumeRoutines skips the entry while this equals the current
  // frame, so a routine started in frame 7 continues in frame 8 at the earliest.
  std::uint64_t suspendedFrame = 0;
  bool stopped = false;
  // True while the coroutine body is on the call stack. The erase pass skips such entries, because
  // destroying a coroutine that is not suspended is undefined behaviour.
  bool running = false;
};

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  ENGINE_ASSERT(g_current == nullptr);
  g_current = this;
  // Without this baseline the first frame would count the clock's whole reading as elapsed time.
  lastRealSeconds_ = clock_->RealSeconds();
  scenes_.push_back({kPersistentScene, "KeepAcrossScenes", -1, {}});
}

World::~World() {
  ShutDown();
  g_current = nullptr;
}

// Coroutine frames go before the objects, so that destructors of their locals run while the
// objects still exist.
void World::ShutDown() {
  for (auto& entry : routines_) {
    if (entry->handle) entry->handle.destroy();
  }
  routines_.clear();
  // objects first: their OnDestroy may still talk to services
  while (!objects_.empty()) {
    // Roots are enough, since DestroyTogether descends into children. The outer loop repeats
    // because an OnDestroy may create new objects.
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_)
      if (!object->GetTransform().GetParent()) roots.push_back(object.get());
    DestroyTogether(roots);
  }
  while (!services_.empty()) services_.pop_back();
}

World& World::Current() {
  ENGINE_ASSERT(g_current != nullptr);
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// --- objects ---------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneId scene) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
  SceneObject& ref = *object;
  // The object's own position in objects_, which lets Free take it out without a search.
  ref.storeIndex_ = objects_.size();
  // Outside staging the object is active at once, so a behaviour attached later wakes immediately
  // in OnComponentAttached.
  ref.activeInHierarchy_ = scene != kStagingScene;
  objects_.push_back(std::move(object));
  AddRoot(ref);
  return ref;
}

// A file of many objects is built in staging and then adopted root by root, so the staging
// list (whose order nobody relies on) swaps a leaving root out instead of searching for it.
// A scene's list keeps its order, the hierarchy order; it searches from the newest end,
// where objects are unparented, re-rooted and freed (a scene is freed newest first).
void World::AddRoot(SceneObject& object) {
  auto* roots = RootsOf(object.scene_);
  if (!roots) return;
  if (roots == &stagingRoots_) object.stagingSlot_ = roots->size();
  roots->push_back(&object);
}

void World::RemoveRoot(SceneObject& object) {
  auto* roots = RootsOf(object.scene_);
  if (!roots) return;
  if (roots == &stagingRoots_) {
    // With staged roots A, B, C, removing A moves C into slot 0, sets its stagingSlot_ to 0 and
    // drops the last entry, leaving C, B.
    const std::size_t slot = object.stagingSlot_;
    // The slot may be stale or never set for an object that is not in the list; comparing the
    // pointer keeps another root from being removed in its place.
    if (slot >= roots->size() || (*roots)[slot] != &object) return;
    (*roots)[slot] = roots->back();
    (*roots)[slot]->stagingSlot_ = slot;
    roots->pop_back();
    return;
  }
  // std::next(found).base() converts the reverse iterator into the forward iterator to the same
  // element, which erase needs. An object that is not listed changes nothing.
  if (auto found = std::find(roots->rbegin(), roots->rend(), &object); found != roots->rend())
    roots->erase(std::next(found).base());
}

// The result points into scenes_, so it must be fetched again after anything that may add or erase
// a scene. An unknown id gives null.
std::vector<SceneObject*>* World::RootsOf(SceneId scene) {
  if (scene == kStagingScene) return &stagingRoots_;
  for (auto& record : scenes_)
    if (record.id == scene) return &record.roots;
  return nullptr;
}

void World::QueueDestroy(SceneObject& object) {
  // An object is queued at most once. It stays alive, and keeps running if it was, until the flush
  // in EndFrame.
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.emplace_back(&object);
}

// There is no queued flag here: if a component is queued twice, the second Ref reads as null once
// the first has freed it.
void World::QueueDestroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void World::FlushDestroys() {
  // a destroy callback may queue further destroys
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The batch is moved to a local so that callbacks can append to the member queue without
    // disturbing this loop; the outer loop picks up what they add. Components go before objects in
    // each round.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components)
      if (Component* component = ref.Get()) DestroyComponentNow(*component);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (SceneObject* object = ref.Get()) DestroyNow(*object);
  }
}

void World::DestroyNow(SceneObject& object) { DestroyTogether({&object}); }

void World::DestroyTogether(const std::vector<SceneObject*>& roots) {
  // Three passes over all the roots, so that callbacks of one root still find the others:
  // switch everything off (OnDisable, routines stopped), then OnDestroy, then free.
  std::vector<Ref<SceneObject>> handles(roots.begin(), roots.end());
  for (auto& ref : handles) {
    SceneObject* object = ref.Get();
    if (!object) continue;
    object->destroyQueued_ = true;
    if (object->activeInHierarchy_) {
      // Clearing activeSelf_ makes PropagateActive compute the whole subtree as inactive, which
      // triggers the OnDisable calls and stops the routines. A root that is already inactive needs
      // none of this.
      object->activeSelf_ = false;
      PropagateActive(*object);
    }
  }
  // Visits a parent before its children, so OnDestroy runs top down while the whole tree is still
  // allocated.
  std::function<void(SceneObject&)> notify = [&](SceneObject& object) {
    object.destroyQueued_ = true;
    StopRoutinesOfObject(object);
    // Indexed, with the size read on each pass, because OnDestroy may add components and move the
    // vector's storage.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get()); behaviour && behaviour->created_) {
        // Cleared before the call so that a nested destroy does not notify the same behaviour
        // again. A behaviour whose OnCreate never ran gets no OnDestroy.
        behaviour->created_ = false;
        behaviour->OnDestroy();
      }
    }
    // a callback may have reparented children: walk what is there now
    std::vector<Ref<SceneObject>> children;
    for (Transform* child : object.transform_.children_) children.emplace_back(&child->GetSceneObject());
    for (auto& child : children)
      if (SceneObject* alive = child.Get()) notify(*alive);
  };
  for (auto& ref : handles)
    if (SceneObject* object = ref.Get()) notify(*object);
  // newest first: each root then leaves its scene's list from the end
  for (auto ref = handles.rbegin(); ref != handles.rend(); ++ref)
    if (SceneObject* object = ref->Get()) Free(*object);
}

// Frees the subtree bottom up. The loop over children relies on DetachFromParent in the recursive
// call taking each child out of children_.
void World::Free(SceneObject& object) {
  while (!object.transform_.children_.empty()) Free(object.transform_.children_.back()->GetSceneObject());
  StopRoutinesOfObject(object);
  object.transform_.DetachFromParent();
  RemoveRoot(object);

  std::size_t index = object.storeIndex_;
  std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
  // Fills the gap with the last object: freeing index 2 of 10 moves object 9 into slot 2 and
  // updates its storeIndex_. The order of objects_ is therefore not stable. For the last slot
  // itself nothing needs to move.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();
  // components first, while their object still exists
  while (!owned->components_.empty()) owned->components_.pop_back();
}

void World::DestroyComponentNow(Component& component) {
  SceneObject& object = component.GetSceneObject();
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    // Takes the behaviour out of the callback lists, which hold raw pointers, before its memory
    // goes.
    DeactivateBehaviour(*behaviour);
    StopRoutinesOf(*behaviour);
    if (behaviour->created_) {
      behaviour->created_ = false;
      behaviour->OnDestroy();
    }
  }
  // Looked up only now, since OnDisable or OnDestroy may have changed the vector and invalidated
  // an earlier iterator.
  auto& components = object.components_;
  auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
  if (it == components.end()) return;
  // The object counts its components that have a trigger listener, so the count must drop while
  // the component can still be asked.
  if ((*it)->TriggerListener()) --object.triggerListeners_;
  components.erase(it);
}

void World::Adopt(SceneObject& root, SceneId scene) {
  ENGINE_ASSERT(root.scene_ == kStagingScene && root.transform_.parent_ == nullptr);
  // RemoveRoot and AddRoot pick their list by scene_, so one must run before the scene changes and
  // the other after it.
  RemoveRoot(root);
  SetSceneRecursive(root, scene);
  AddRoot(root);
  // Has to come last: ComputeActiveInHierarchy returns false for anything in staging, so an
  // earlier call would wake nothing.
  PropagateActive(root);
}

void World::SetSceneRecursive(SceneObject& object, SceneId scene) {
  object.scene_ = scene;
  for (Transform* child : object.transform_.children_) SetSceneRecursive(child->GetSceneObject(), scene);
}

void World::MoveToPersistentScene(SceneObject& root) {
  if (root.transform_.parent_) {
    Log::Error("KeepAcrossScenes only works for root objects: \"" + root.GetName() + "\"");
    return;
  }
  // Staged roots stay where they are. Between two ordinary scenes activity cannot change, which is
  // why no PropagateActive follows the move.
  if (root.scene_ == kPersistentScene || root.scene_ == kStagingScene) return;
  RemoveRoot(root);
  SetSceneRecursive(root, kPersistentScene);
  AddRoot(root);
}

SceneObject& World::CreateFromTemplate(const SceneObject& original, SceneId scene) {
  SceneObject& root = CopyToStaging(original);
  Adopt(root, scene);
  return root;
}

// Works in two phases: copyTree creates objects and components, copies their values and records
// old id to new id; then the references in the copied fields are rewritten through that map.
SceneObject& World::CopyToStaging(const SceneObject& original) {
  std::unordered_map<std::uint64_t, ObjectId> remap;
  // Packs an id into one map key, index in the high half: index 3 with generation 2 gives 3 * 2^32
  // + 2 = 12884901890. Including the generation keeps a reused index from matching an older
  // object.
  auto key = [](ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; };
  std::vector<std::pair<const Component*, Component*>> copiedComponents;

  // Build the copy in staging, so that nothing wakes before every reference is remapped.
  std::function<SceneObject&(const SceneObject&, SceneObject*)> copyTree = [&](const SceneObject& from,
                                                                           SceneObject* parent) -> SceneObject& {
    SceneObject& to = CreateObject(from.name_, kStagingScene);
    remap[key(from.Id())] = to.Id();
    to.tag_ = from.tag_;
    to.activeSelf_ = from.activeSelf_;
    to.transform_.localPosition_ = from.transform_.localPosition_;
    to.transform_.localRotation_ = from.transform_.localRotation_;
    to.transform_.localScale_ = from.transform_.localScale_;
    if (parent) to.transform_.SetParent(&parent->transform_, false);
    for (const auto& component : from.components_) {
      const TypeInfo* type = component->type_;
      // Without type information there is no field list to copy by, so this component is logged
      // and left out while the rest of the tree is still copied.
      if (!type) {
        Log::Error("cannot copy an unregistered component of \"" + from.name_ + "\"");
        continue;
      }
      Component& copy = to.Add(*type);
      for (const FieldInfo& field : type->fields)
        field.copy(type->fieldBase(const_cast<Component&>(*component)), type->fieldBase(copy));
      // The enabled flag is carried over separately from the field list and written directly, so
      // no enable or disable handling runs on the unfinished copy.
      if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
        static_cast<Behaviour&>(copy).enabled_ = behaviour->enabled_;
      remap[key(component->Id())] = copy.Id();
      copiedComponents.emplace_back(component.get(), &copy);
    }
    for (Transform* child : from.transform_.children_) copyTree(child->GetSceneObject(), &to);
    return to;
  };
  SceneObject& root = copyTree(original, nullptr);

  // An id missing from the map lies outside the copied tree and is returned unchanged, so the copy
  // shares that target with the original.
  const RefVisitor visit = [&](ObjectId id) {
    auto it = remap.find(key(id));
    return it == remap.end() ? id : it->second;
  };
  // Runs after the whole tree exists, because a component may refer to an object that is copied
  // later than itself.
  for (auto& [from, to] : copiedComponents) VisitFieldRefs(to->type_->fields, to->type_->fieldBase(*to), visit);
  return root;
}

// --- scenes ----------------------------------------------------------------------------

SceneId World::CreateScene(std::string name, int buildIndex) {
  // Ids only count up, so the id of an unloaded scene is not given to a later one.
  SceneId id = nextScene_++;
  scenes_.push_back({id, std::move(name), buildIndex, {}});
  return id;
}

void World::UnloadScene(SceneId scene) {
  if (scene == kPersistentScene) return;
  auto* roots = RootsOf(scene);
  if (!roots) return;
  // a destroy callback may create objects in the scene: repeat until it is empty
  while (!roots->empty()) {
    // Passes a copy, because freeing the roots edits the scene's own list.
    DestroyTogether(std::vector<SceneObject*>(*roots));
    // A callback may have created or unloaded scenes and moved the records, so the old pointer
    // cannot be used again.
    roots = RootsOf(scene);
  }
  std::erase_if(scenes_, [scene](const SceneRecord& r) { return r.id == scene; });
  // From here on, objects created without an explicit scene land in the persistent one.
  if (activeScene_ == scene) activeScene_ = kPersistentScene;
}

const SceneRecord* World::GetScene(SceneId scene) const {
  for (const auto& record : scenes_)
    if (record.id == scene) return &record;
  return nullptr;
}

// Scenes with ids 0, 1, 2 come out as 1, 2, 0. The pointers refer into scenes_ and last only until
// a scene is created or unloaded.
std::vector<const SceneRecord*> World::ScenesBottomToTop() const {
  std::vector<const SceneRecord*> order;
  for (const SceneRecord& scene : scenes_)
    if (scene.id != kPersistentScene) order.push_back(&scene);
  for (const SceneRecord& scene : scenes_)
    if (scene.id == kPersistentScene) order.push_back(&scene);
  return order;
}

SceneObject* World::FindByPath(SceneId scene, std::string_view path) const {
  const std::vector<SceneObject*>* roots = nullptr;
  if (scene == kStagingScene) roots = &stagingRoots_;
  else if (const SceneRecord* record = GetScene(scene)) roots = &record->roots;
  if (!roots || path.empty()) return nullptr;
  // For "Menu/Panel/Close" the root name is "Menu" and Find receives "Panel/Close". Without a
  // slash, substr(0, npos) takes the whole path as the root name.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneObject* root : *roots) {
    if (root->GetName() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so when the rest of the path is not under this one the loop goes on
    // to the next.
    if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) return &found->GetSceneObject();
  }
  return nullptr;
}

SceneObject* World::FindByPath(std::string_view path) const {
  if (SceneObject* found = FindByPath(activeScene_, path)) return found;
  for (const auto& record : scenes_)
    if (record.id != activeScene_)
      if (SceneObject* found = FindByPath(record.id, path)) return found;
  return nullptr;
}

// --- lifecycle -------------------------------------------------------------------------

void World::OnComponentAttached(SceneObject& object, Component& component) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  // On an inactive or staged object nothing happens yet; PropagateActive wakes the behaviour when
  // the object becomes active.
  if (behaviour && object.activeInHierarchy_) ActivateBehaviour(*behaviour);
}

void World::OnBehaviourEnabledChanged(Behaviour& behaviour) {
  if (behaviour.enabled_) ActivateBehaviour(behaviour);
  else DeactivateBehaviour(behaviour);
}

void World::OnActiveChanged(SceneObject& object) { PropagateActive(object); }

void World::TakeMovedObjects(std::vector<Ref<SceneObject>>& moved) {
  moved.clear();
  moved.swap(movedObjects_);
  for (const Ref<SceneObject>& object : moved)
    if (SceneObject* alive = object.Get()) alive->transform_.moveReported_ = false;
}

// Expects parent_ to hold the new parent already. The object takes that parent's scene, or keeps
// its own when it becomes a root; the old root entry is removed first because it is found through
// the old scene_.
void World::OnParentChanged(SceneObject& object, Transform* oldParent) {
  SceneId scene = object.transform_.parent_ ? object.transform_.parent_->GetSceneObject().scene_ : object.scene_;
  if (oldParent == nullptr) RemoveRoot(object);
  if (scene != object.scene_) SetSceneRecursive(object, scene);
  if (object.transform_.parent_ == nullptr) AddRoot(object);
  // The new ancestors may be active where the old ones were not, or the reverse, so the subtree is
  // evaluated again.
  PropagateActive(object);
}

// Climbs through activeSelf_ instead of trusting the parent's cached activeInHierarchy_, which may
// be out of date after a reparent or a scene change.
bool World::ComputeActiveInHierarchy(const SceneObject& object) const {
  if (object.scene_ == kStagingScene) return false;
  for (const Transform* t = &object.transform_; t; t = t->parent_)
    if (!t->owner_->activeSelf_) return false;
  return true;
}

void World::PropagateActive(SceneObject& root) {
  // The whole subtree takes its new state before any callback runs, so that a parent's OnCreate
  // or OnEnable already sees its children active. Callbacks may restructure the hierarchy,
  // so each object is re-checked through its handle and by its current state.
  std::vector<Ref<SceneObject>> changed;
  std::function<void(SceneObject&)> mark = [&](SceneObject& object) {
    const bool active = ComputeActiveInHierarchy(object);
    if (active != object.activeInHierarchy_) {
      object.activeInHierarchy_ = active;
      changed.emplace_back(&object);
    }
    for (Transform* child : object.transform_.children_) mark(child->GetSceneObject());
  };
  mark(root);
  for (auto& ref : changed) {
    SceneObject* object = ref.Get();
    if (!object) continue;
    // Read now, not remembered from the marking pass, since an earlier callback may have switched
    // the object back.
    const bool active = object->activeInHierarchy_;
    // The check on ref ends the loop when a callback has freed the object whose components are
    // being walked.
    for (std::size_t i = 0; i < object->components_.size() && ref; ++i) {
      auto* behaviour = dynamic_cast<Behaviour*>(object->components_[i].get());
      if (!behaviour) continue;
      if (active) ActivateBehaviour(*behaviour);
      else DeactivateBehaviour(*behaviour);
    }
    if (!active && ref) StopRoutinesOfObject(*object);
  }
}

// Order of callbacks: OnCreate the first time, then OnEnable here, and Start later from
// RunPendingStarts. OnCreate runs even for a disabled behaviour as long as its object is active.
void World::ActivateBehaviour(Behaviour& behaviour) {
  Ref<Behaviour> self(&behaviour);
  SceneObject& object = behaviour.GetSceneObject();
  if (!object.activeInHierarchy_) return;
  if (!behaviour.created_) {
    // Set before the call, so that an activation triggered from inside OnCreate does not run it
    // again.
    behaviour.created_ = true;
    behaviour.OnCreate();
    // OnCreate may have destroyed this behaviour or switched its object off. The handle is tested
    // first because object may be gone along with it.
    if (!self || !object.activeInHierarchy_) return;
  }
  // OnCreate may also have toggled enabled_ and so already run the rest of this method through a
  // nested call; running_ catches that.
  if (!behaviour.enabled_ || behaviour.running_) return;
  behaviour.running_ = true;
  // A behaviour that has had its Start returns to the lists directly. Otherwise it waits in
  // pendingStarts_, and startQueued_ keeps it to one entry even if it is switched off and on
  // before Start.
  if (behaviour.started_) AddToLists(behaviour);
  else if (!behaviour.startQueued_) {
    behaviour.startQueued_ = true;
    pendingStarts_.push_back(self);
  }
  behaviour.OnEnable();
}

void World::DeactivateBehaviour(Behaviour& behaviour) {
  if (!behaviour.running_) return;
  // Cleared before OnDisable so that a nested deactivation returns early. A queued start is left
  // in place and skipped by RunPendingStarts if the behaviour is still off.
  behaviour.running_ = false;
  RemoveFromLists(behaviour);
  behaviour.OnDisable();
}

void World::RunPendingStarts() {
  // A Start may wake further behaviours; repeating until the queue is empty gives them their Start
  // within the same call.
  while (!pendingStarts_.empty()) {
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : pending) {
      Behaviour* behaviour = ref.Get();
      if (!behaviour) continue;
      behaviour->startQueued_ = false;
      // switched off before its first frame: Start waits for the next enable
      if (!behaviour->running_ || behaviour->started_) continue;
      // Marked and listed before Start runs, so that a Start which disables its own behaviour
      // finds slots to clear.
      behaviour->started_ = true;
      AddToLists(*behaviour);
      behaviour->Start();
    }
  }
}

// Enters just the lists whose callback flag is set. A slot of 0 or more means already listed,
// which prevents a second call per frame.
void World::AddToLists(Behaviour& behaviour) {
  if (behaviour.callbacks_.update && behaviour.updateSlot_ < 0) {
    behaviour.updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(&behaviour);
  }
  if (behaviour.callbacks_.physicsStep && behaviour.physicsStepSlot_ < 0) {
    behaviour.physicsStepSlot_ = static_cast<int>(physicsSteps_.size());
    physicsSteps_.push_back(&behaviour);
  }
  if (behaviour.callbacks_.afterFrame && behaviour.afterFrameSlot_ < 0) {
    behaviour.afterFrameSlot_ = static_cast<int>(afterFrames_.size());
    afterFrames_.push_back(&behaviour);
  }
}

// If A's Update disables B in the list A, B, C, the list becomes A, null, C and Dispatch steps
// over the gap.
void World::RemoveFromLists(Behaviour& behaviour) {
  // slots are cleared now and compacted after the frame, so that iteration stays valid
  auto clear = [this](std::vector<Behaviour*>& list, int& slot) {
    if (slot < 0) return;
    list[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    listsDirty_ = true;
  };
  clear(updates_, behaviour.updateSlot_);
  clear(physicsSteps_, behaviour.physicsStepSlot_);
  clear(afterFrames_, behaviour.afterFrameSlot_);
}

// Turns A, null, C into A, C and rewrites C's slot from 2 to 1. Every slot must match its position
// afterwards, or a later removal would clear another behaviour's entry.
void World::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
  };
  compact(updates_, &Behaviour::updateSlot_);
  compact(physicsSteps_, &Behaviour::physicsStepSlot_);
  compact(afterFrames_, &Behaviour::afterFrameSlot_);
}

template <auto Method>
void World::Dispatch(std::vector<Behaviour*>& list) {
  // index loop: callbacks may append to the list
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Behaviour* behaviour = list[i]) (behaviour->*Method)();
  }
}

// --- frame -----------------------------------------------------------------------------

void World::AddFixedStepHook(std::function<void()> hook) { fixedStepHooks_.push_back(std::move(hook)); }
void World::AddStartOfFrameHook(std::function<void()> hook) { startOfFrameHooks_.push_back(std::move(hook)); }
void World::AddEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

// Works only with a SimulatedClock; another clock trips the assert.
void World::Step(double seconds) {
  auto* simulated = dynamic_cast<SimulatedClock*>(clock_.get());
  ENGINE_ASSERT(simulated != nullptr);
  simulated->Advance(seconds);
  RunFrame();
}

void World::RunFrame() {
  for (std::size_t i = 0; i < startOfFrameHooks_.size(); ++i) startOfFrameHooks_[i]();
  const double now = clock_->RealSeconds();
  // A clock that steps backwards yields a frame of zero length instead of negative time.
  const double realDelta = std::max(0.0, now - lastRealSeconds_);
  lastRealSeconds_ = now;
  ++time_.frameNumber;
  time_.realFrameSeconds = static_cast<float>(realDelta);
  time_.realSinceStart += realDelta;
  // lastRealSeconds_ has already moved on, so the time spent held does not arrive as one large
  // step on release.
  if (gameHeld_) {
    time_.frameSeconds = 0.0f;
    EndFrame();
    return;
  }
  // The cap applies before scaling: a 2 second hitch at scale 0.5 with the default cap of 1/3
  // advances the game by about 0.167 seconds, while real time advances by 2.
  const double scaledDelta = std::min<double>(realDelta, time_.maximumFrameSeconds) * time_.timeScale;
  time_.frameSeconds = static_cast<float>(scaledDelta);
  time_.time += scaledDelta;

  RunPendingStarts();
  fixedAccumulator_ += scaledDelta;
  const float frameDelta = time_.frameSeconds;
  // With steps of 0.02, an accumulated 0.05 runs two steps and carries 0.01 into the next frame. A
  // step length of zero or less turns physics steps off.
  for (int steps = 0; time_.physicsStepSeconds > 0.0f && fixedAccumulator_ + kTimeEpsilon >= time_.physicsStepSeconds; ++steps) {
    // Reached only when another step is still due. A frame of 1/3 second calls for 16 steps of
    // 0.02; the default limit runs 4 and discards the remaining time.
    if (steps == time_.maximumStepsPerFrame) {
      fixedAccumulator_ = 0.0;
      break;
    }
    fixedAccumulator_ -= time_.physicsStepSeconds;
    time_.fixedTime += time_.physicsStepSeconds;
    time_.inFixedStep = true;
    // Code reading the frame time inside a physics step sees the step length; the frame's own
    // value is restored after the hooks.
    time_.frameSeconds = time_.physicsStepSeconds;
    Dispatch<&Behaviour::OnPhysicsStep>(physicsSteps_);
    for (std::size_t i = 0; i < fixedStepHooks_.size(); ++i) fixedStepHooks_[i]();
    time_.inFixedStep = false;
    time_.frameSeconds = frameDelta;
  }
  // Behaviours woken during the physics steps get their Start before their first Update.
  RunPendingStarts();
  Dispatch<&Behaviour::Update>(updates_);
  ResumeRoutines();
  Dispatch<&Behaviour::OnAfterFrame>(afterFrames_);
  EndFrame();
}

// The first flush removes objects before the hooks look at the world, the second removes what the
// hooks queued. Compaction comes last because both flushes can leave null slots.
void World::EndFrame() {
  FlushDestroys();
  for (std::size_t i = 0; i < endOfFrameHooks_.size(); ++i) endOfFrameHooks_[i]();
  FlushDestroys();
  CompactLists();
}

void World::HoldGame(bool held) {
  if (held != gameHeld_) Trace::Emit("hold", {{"held", held}});
  gameHeld_ = held;
}

void World::SetApplicationPaused(bool paused) {
  if (paused != applicationPaused_) Trace::Emit("input", {{"op", paused ? "app-pause" : "app-resume"}});
  applicationPaused_ = paused;
  // Handles are collected first, since OnAppPaused may create or destroy objects and disturb a
  // walk over objects_. The callbacks go out on each call, even when the value has not changed,
  // unlike the trace.
  std::vector<Ref<Behaviour>> running;
  for (const auto& object : objects_)
    for (const auto& component : object->components_)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->running_)
        running.emplace_back(behaviour);
  for (auto& ref : running)
    if (Behaviour* behaviour = ref.Get()) behaviour->OnAppPaused(paused);
}

// --- routines --------------------------------------------------------------------------

RoutineId World::StartRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  if (!owner.GetSceneObject().IsActiveInHierarchy()) {
    Log::Error("cannot start a routine on \"" + owner.GetSceneObject().GetName() + "\": the object is inactive");
    handle.destroy();
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutine_++;
  entry->owner = &owner;
  entry->handle = handle;
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));
  const RoutineId id = ref.id;
  // runs at once up to its first wait, like any call
  ResumeEntry(ref);
  return id;
}

// Runs the coroutine to its next wait and returns true if it suspended there. A finished routine
// is flagged as stopped, so the erase pass collects it like any other.
bool World::ResumeEntry(RoutineEntry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  // The body stopped itself, so its new wait no longer matters.
  if (entry.stopped) return false;
  if (entry.handle.done()) {
    entry.stopped = true;
    return false;
  }
  const auto& promise = entry.handle.promise();
  entry.kind = promise.waitKind;
  entry.suspendedFrame = time_.frameNumber;
  // A wait of 0.5 at time 10.0 is due at 10.5; with the tolerance of 1e-6, a clock at 10.4999995
  // already counts as there.
  if (entry.kind == WaitKind::ScaledSeconds) entry.resumeAt = time_.time + promise.waitSeconds;
  else if (entry.kind == WaitKind::RealSeconds) entry.resumeAt = time_.realSinceStart + promise.waitSeconds;
  return true;
}

void World::ResumeRoutines() {
  // routines started while resuming (appended to the list) wait for the next frame
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& entry = *routines_[i];
    if (entry.stopped || entry.suspendedFrame >= time_.frameNumber) continue;
    Behaviour* owner = entry.owner.Get();
    // Losing the owner or its activity ends the routine for good; it does not continue when the
    // object is activated again.
    if (!owner || !owner->GetSceneObject().IsActiveInHierarchy()) {
      entry.stopped = true;
      continue;
    }
    // Stays true for kinds without a time, which therefore continue in the next frame.
    bool due = true;
    if (entry.kind == WaitKind::ScaledSeconds) due = time_.time + kTimeEpsilon >= entry.resumeAt;
    else if (entry.kind == WaitKind::RealSeconds) due = time_.realSinceStart + kTimeEpsilon >= entry.resumeAt;
    if (due) ResumeEntry(*routines_[i]);
  }
  // The one place outside ShutDown where stored coroutines are destroyed, once no loop is walking
  // the list.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& entry) {
    if (!entry->stopped || entry->running) return false;
    entry->handle.destroy();
    return true;
  });
}

// Marks the entry and leaves the list intact, so a routine may stop itself or another during
// ResumeRoutines. An unknown id changes nothing.
void World::StopRoutine(RoutineId id) {
  for (auto& entry : routines_)
    if (entry->id == id) entry->stopped = true;
}

void World::StopRoutinesOf(const Behaviour& owner) {
  for (auto& entry : routines_)
    if (entry->owner.Get() == &owner) entry->stopped = true;
}

void World::StopRoutinesOfObject(const SceneObject& object) {
  for (auto& entry : routines_) {
    Behaviour* owner = entry->owner.Get();
    // Entries whose owner no longer exists are stopped along the way, whichever object was asked
    // for.
    if (!owner || &owner->GetSceneObject() == &object) entry->stopped = true;
  }
}

// Stopped entries may still be in the list awaiting the erase pass, so they are not counted.
std::size_t World::RoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& entry) { return !entry->stopped; }));
}

// --- time facade -----------------------------------------------------------------------

namespace Time {
// Inside a physics step this is the step length, and in a held frame it is 0.
float FrameSeconds() { return World::Current().Time().frameSeconds; }
float RealFrameSeconds() { return World::Current().Time().realFrameSeconds; }
float PhysicsStepSeconds() { return World::Current().Time().physicsStepSeconds; }
float TimeScale() { return World::Current().Time().timeScale; }
// Negative scales become 0, which freezes scaled time and physics steps while Update and real-time
// waits go on.
void SetTimeScale(float scale) { World::Current().Time().timeScale = std::max(0.0f, scale); }
double SinceStart() { return World::Current().Time().time; }
double RealSinceStart() { return World::Current().Time().realSinceStart; }
double UtcNow() { return World::Current().GetClock().UtcSeconds(); }
std::uint64_t FrameNumber() { return World::Current().Time().frameNumber; }
}  // namespace Time

}  // namespace engine
