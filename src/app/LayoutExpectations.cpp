// expect-uncovered PATH: every button and text under PATH that the player can see is on the
// screen's safe area, clear of the ads on screen, clear of the other controls, and under no
// other element. What a panel with a button of its own (a modal backdrop) covers whole is
// beneath it, dimmed and out of reach, and is not counted.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/ScriptRunner.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/ui/ScreenPointer.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/ads/AdLayout.h"
#include "platform/packages/car/PedalButton.h"
#include "platform/packages/input/OnScreenInput.h"

namespace app {

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

// Overlaps thinner than this (UI units) are edges that touch.
constexpr float kTouching = 0.5f;

struct Drawn {
  const SceneObject* object = nullptr;
  Rect rect;
  bool image = false;     // draws a picture or a plain colour
  bool text = false;      // draws a text
  bool control = false;   // takes presses
  bool pointer = false;   // a HUD pointer: the rectangle is all it may cover
  bool backdrop = false;  // a modal's backdrop over the whole screen: nothing to read or press
  bool wholeScreen = false;
  std::size_t end = 0;    // the index after its last descendant in the draw list
};

bool Enabled(const engine::Behaviour* behaviour) { return behaviour && behaviour->IsEnabled(); }

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x + kTouching < b.Max().x && b.min.x + kTouching < a.Max().x && a.min.y + kTouching < b.Max().y &&
         b.min.y + kTouching < a.Max().y;
}

bool Within(const Rect& inner, const Rect& outer) {
  return inner.min.x + kTouching >= outer.min.x && inner.min.y + kTouching >= outer.min.y &&
         inner.Max().x <= outer.Max().x + kTouching && inner.Max().y <= outer.Max().y + kTouching;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.GetName();
  for (const engine::Transform* t = object.GetTransform().GetParent(); t; t = t->GetParent())
    path = t->GetSceneObject().GetName() + "/" + path;
  return path;
}

std::string Describe(const Rect& rect) {
  char text[96];
  std::snprintf(text, sizeof text, " at (%.0f, %.0f) %.0fx%.0f", static_cast<double>(rect.min.x),
                static_cast<double>(rect.min.y), static_cast<double>(rect.size.x), static_cast<double>(rect.size.y));
  return text;
}

// The UI in the order it is drawn: scene by scene from the bottom, each object before its children.
class DrawList {
 public:
  DrawList(engine::World& world, Vec2 screen, const Rect& safe) : screen_(screen), safe_(safe) {
    for (const engine::SceneRecord* scene : world.ScenesBottomToTop())
      for (const SceneObject* root : scene->roots) Add(*root, false);
  }
  const std::vector<Drawn>& Items() const { return items_; }

 private:
  void Add(const SceneObject& object, bool wholeScreen) {
    if (!object.IsActiveInHierarchy()) return;
    const auto* rect = object.Get<engine::UiRect>();
    const std::size_t index = items_.size();
    if (rect) {
      Drawn drawn;
      drawn.object = &object;
      drawn.wholeScreen = wholeScreen || rect->ignoreSafeArea;
      drawn.backdrop = rect->fillsScreen;
      drawn.rect = rect->GetScreenRect(screen_, safe_);
      const auto* image = object.Get<engine::Image>();
      drawn.image = Enabled(image) && image->color.a > 0.01f;
      const auto* text = object.Get<engine::Text>();
      drawn.text = Enabled(text) && !text->text.empty();
      drawn.control = Enabled(object.Get<engine::Button>()) || Enabled(object.Get<packages::PedalButton>()) ||
                      Enabled(object.Get<packages::OnScreenAxis>());
      if (const auto* pointer = object.Get<engine::ScreenPointer>(); Enabled(pointer)) {
        // drawn anywhere in its parent's rectangle, its children (a label) with it
        const engine::Transform* parent = object.GetTransform().GetParent();
        const auto* parentRect = parent ? parent->GetSceneObject().Get<engine::UiRect>() : nullptr;
        drawn.rect = parentRect ? parentRect->GetScreenRect(screen_, safe_) : safe_;
        drawn.pointer = true;
        drawn.end = index + 1;
        items_.push_back(drawn);
        return;
      }
      items_.push_back(drawn);
    }
    for (const engine::Transform* child : object.GetTransform().Children())
      Add(child->GetSceneObject(), wholeScreen || (rect && rect->ignoreSafeArea));
    if (rect) items_[index].end = items_.size();
  }

  Vec2 screen_;
  Rect safe_;
  std::vector<Drawn> items_;
};

class Check {
 public:
  Check(engine::World& world, const SceneObject& under)
      : screen_(world.Service<engine::UiScreen>().Size()),
        safe_(packages::SafeArea(world, screen_)),
        list_(world, screen_, safe_) {
    if (const auto* network = world.FindService<packages::AdNetwork>()) ads_ = packages::AdStrips(*network, screen_);
    const auto& items = list_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!Inside(items[i].object, under) || !(items[i].text || items[i].control) || items[i].backdrop || Beneath(i))
        continue;
      CheckOne(i);
    }
  }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  static bool Inside(const SceneObject* object, const SceneObject& under) {
    for (const engine::Transform* t = &object->GetTransform(); t; t = t->GetParent())
      if (&t->GetSceneObject() == &under) return true;
    return false;
  }
  // j is i itself, one of its descendants or one of its ancestors
  bool Related(std::size_t i, std::size_t j) const {
    const auto& items = list_.Items();
    return (j >= i && j < items[i].end) || (i >= j && i < items[j].end);
  }
  // A modal backdrop drawn after i covers all of it.
  bool Beneath(std::size_t i) const {
    const auto& items = list_.Items();
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (!Related(i, j) && items[j].control && items[j].image && Within(items[i].rect, items[j].rect)) return true;
    return false;
  }
  // A panel that i is drawn on: a picture behind it that holds it whole.
  bool OnPanel(std::size_t i, std::size_t j) const {
    const auto& items = list_.Items();
    return j < i && items[j].image && !items[j].pointer && Within(items[i].rect, items[j].rect);
  }

  // A pointer j drawn before text i is covered there by a panel that holds i whole.
  bool HeldOver(std::size_t j, std::size_t i) const {
    for (std::size_t k = j + 1; k < i; ++k)
      if (OnPanel(i, k)) return true;
    return false;
  }

  void CheckOne(std::size_t i) {
    const auto& items = list_.Items();
    const Drawn& item = items[i];
    // a clash is told once: not again from the other side, nor for the label of a control told
    auto told = [&](std::size_t j) {
      return std::any_of(clashes_.begin(), clashes_.end(), [&](const auto& clash) {
        return (clash.first == j && (clash.second == i || Related(clash.second, i))) ||
               (clash.second == j && Related(clash.first, i));
      });
    };
    const std::string name = Quote(PathOf(*item.object));
    for (const packages::AdStrip& ad : ads_)
      if (Overlap(item.rect, ad.rect))
        return Add(name + Describe(item.rect) + " under the " + (ad.banner ? "banner" : "rectangle ad") + Describe(ad.rect));
    if (const Rect area = item.wholeScreen ? Rect{{0.0f, 0.0f}, screen_} : safe_; !Within(item.rect, area))
      return Add(name + Describe(item.rect) + (item.wholeScreen ? " leaves the screen" : " leaves the safe area") +
                 Describe(area));
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (j == i || Related(i, j) || !Overlap(item.rect, items[j].rect) || Beneath(j) || told(j)) continue;
      const Drawn& other = items[j];
      const std::string otherName = Quote(PathOf(*other.object));
      if (item.control && other.control && !OnPanel(i, j) && !OnPanel(j, i)) {
        clashes_.emplace_back(i, j);
        return Add(name + Describe(item.rect) + " overlaps the control " + otherName + Describe(other.rect));
      }
      if (item.text && ((other.pointer && !HeldOver(j, i)) || (j > i && (other.image || other.text)))) {
        clashes_.emplace_back(i, j);
        return Add(name + Describe(item.rect) + " lies under " + otherName + Describe(other.rect));
      }
    }
  }
  void Add(std::string problem) { problems_.push_back(std::move(problem)); }

  Vec2 screen_;
  Rect safe_;
  DrawList list_;
  std::vector<packages::AdStrip> ads_;
  std::vector<std::string> problems_;
  std::vector<std::pair<std::size_t, std::size_t>> clashes_;
};

bool ExpectUncovered(const ScriptLine& line, ScriptContext& context) {
  SceneObject* under = context.World().FindByPath(line.args[0]);
  if (!under) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  const Check check(context.World(), *under);
  if (check.Problems().empty()) return true;
  std::string found;
  for (const std::string& problem : check.Problems()) found += (found.empty() ? "" : "; ") + problem;
  const Vec2 pixels = context.World().Service<engine::UiScreen>().Pixels();
  return context.Fail(line,
                      "every button and text under " + Quote(line.args[0]) + " in view on " +
                          std::to_string(static_cast<int>(pixels.x)) + "x" + std::to_string(static_cast<int>(pixels.y)),
                      found);
}

void AddLayoutExpectations() {
  CommandTable::Get().Add("expect-uncovered", {{ArgKind::Text}, {}, "PATH", ExpectUncovered, {}});
}

const CommandRegistrar registrar{AddLayoutExpectations};

}  // namespace

}  // namespace app
