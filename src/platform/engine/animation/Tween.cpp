/*
 * Runs time-based float animations for a world. Tween::To adds an entry to the world's
 * TweenService, whose Tick runs at the end of each frame, advances the entries and passes eased
 * values to their `apply` callbacks. A TweenHandle holds only an id and looks its entry up on each
 * call, so it can outlive the tween. Ended entries are first marked `done` and are erased only at
 * the end of Tick, which lets callbacks add or kill tweens during the loop.
 */
#include "platform/engine/animation/Tween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiImage.h"

namespace engine {

// `u` is the fraction still to go; the Out curves are the In curves mirrored through it. InOutQuad
// gives 0.125 at t = 0.25 and 0.875 at t = 0.75, and its two halves meet at 0.5.
float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
  }
  return t;
}

/// The running tweens of a world.
class TweenService : public WorldService {
 public:
  struct Entry {
    std::uint64_t id = 0;
    Ref<EngineObject> target;
    float from = 0.0f;
    float to = 0.0f;
    double seconds = 0.0;
    double elapsed = 0.0;
    Ease ease = Tween::kDefaultEase;
    bool unscaled = false;
    bool done = false;
    std::uint64_t startFrame = 0;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
  };

  explicit TweenService(World& world) : world_(world) {
    world.AddEndOfFrameHook([this] { Tick(); });
  }

  TweenHandle Add(EngineObject& target, float from, float to, float seconds, std::function<void(float)> apply,
                  Ease ease) {
    auto entry = std::make_unique<Entry>();
    // Ids start at 1, so a default-constructed handle with id 0 matches no entry.
    entry->id = ++nextId_;
    entry->target = &target;
    entry->from = from;
    entry->to = to;
    entry->seconds = std::max(0.0f, seconds);
    entry->ease = ease;
    entry->startFrame = world_.Time().frameNumber;
    entry->apply = std::move(apply);
    entries_.push_back(std::move(entry));
    return TweenHandle(nextId_);
  }

  Entry* Find(std::uint64_t id) {
    for (auto& entry : entries_)
      if (entry->id == id && !entry->done) return entry.get();
    return nullptr;
  }

  /// Jumps to the end and completes (the completion may start or kill other tweens).
  void Finish(std::uint64_t id) {
    Entry* entry = Find(id);
    if (!entry) return;
    // Marked before any callback runs, so that a callback killing its own tween with `complete`
    // finds nothing and cannot complete it twice.
    entry->done = true;
    if (!entry->target.Get()) return;
    entry->apply(entry->to);
    // The action is moved into a local first, so it no longer depends on the entry while it runs.
    if (auto action = std::move(entry->onComplete)) action();
  }

 private:
  // float noise of summed frame times must not push the end into another frame
  static constexpr double kTimeEpsilon = 1e-6;

  void Tick() {
    const TimeState& time = world_.Time();
    // index loop: completions may add tweens, which wait for the next frame anyway
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      // Refers to the heap-allocated entry, not to the vector's slot, so it stays valid when a
      // callback adds a tween and the vector grows.
      Entry& entry = *entries_[i];
      // A tween added in frame 10 is skipped by that frame's tick and first advances in frame 11.
      if (entry.done || time.frameNumber <= entry.startFrame) continue;
      if (!entry.target.Get()) {
        entry.done = true;
        continue;
      }
      entry.elapsed += entry.unscaled ? time.realFrameSeconds : time.frameSeconds;
      // Testing for the end before dividing also covers tweens of 0 seconds, which finish here and
      // never reach the division. Finish applies `to` itself, so the last value has no rounding
      // error.
      if (entry.elapsed + kTimeEpsilon >= entry.seconds) {
        Finish(entry.id);
        continue;
      }
      const float t = static_cast<float>(entry.elapsed / entry.seconds);
      // From 0 to 10 with OutQuad, halfway through the time gives 0.75 and so a value of 7.5.
      entry.apply(entry.from + (entry.to - entry.from) * EaseValue(entry.ease, t));
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->done; });
  }

  World& world_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 0;
};

namespace {
// Null when there is no current world, which turns handle calls into no-ops.
TweenService* Service() { return World::HasCurrent() ? World::Current().FindService<TweenService>() : nullptr; }
TweenService::Entry* Find(std::uint64_t id) {
  TweenService* service = Service();
  return service ? service->Find(id) : nullptr;
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  // Only the curve changes, not the elapsed time, so a switch in mid-run can make the value jump:
  // at half time OutQuad stands at 0.75 and Linear at 0.5.
  if (auto* entry = Find(id_)) entry->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (auto* entry = Find(id_)) entry->onComplete = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (auto* entry = Find(id_)) entry->unscaled = unscaled;
  return *this;
}

void TweenHandle::Kill(bool complete) {
  TweenService* service = Service();
  if (!service) return;
  // Completes within this call, without waiting for the end of the frame.
  if (complete) service->Finish(id_);
  else if (auto* entry = service->Find(id_)) entry->done = true;
}

bool TweenHandle::IsActive() const { return Find(id_) != nullptr; }

namespace Tween {
TweenHandle To(EngineObject& target, float from, float to, float seconds, std::function<void(float)> apply, Ease ease) {
  return World::Current().Service<TweenService>().Add(target, from, to, seconds, std::move(apply), ease);
}

TweenHandle FillAmount(Image& image, float to, float seconds, Ease ease) {
  // The start value is read once, here; later changes to the fill amount are overwritten by the
  // next tick.
  return To(
      image, image.GetFillAmount(), to, seconds,
      [target = Ref<Image>(&image)](float value) {
        if (Image* alive = target.Get()) alive->SetFillAmount(value);
      },
      ease);
}
}  // namespace Tween

}  // namespace engine
