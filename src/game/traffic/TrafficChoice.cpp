/*
 * Steps the stored traffic density on and shows it in capitals on a text label. Next stores the
 * new choice before calling Show, which reads it back from the setting; OnEnable calls Show alone,
 * so the label is right before any click.
 */
#include "game/traffic/TrafficChoice.h"

#include <cctype>
#include <string>

#include "game/traffic/TrafficSetting.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

namespace {

TrafficDensity After(TrafficDensity density) {
  switch (density) {
    case TrafficDensity::Off: return TrafficDensity::Light;
    case TrafficDensity::Light: return TrafficDensity::Busy;
    case TrafficDensity::Busy: return TrafficDensity::Off;
  }
  // Reached only by a value outside the enum, which then restarts the cycle at off.
  return TrafficDensity::Off;
}

}  // namespace

void TrafficChoice::Next() {
  TrafficSetting::Choose(After(TrafficSetting::Chosen()));
  Show();
}

void TrafficChoice::OnEnable() { Show(); }

void TrafficChoice::Show() {
  engine::Text* text = label.Get();
  if (!text) {
    engine::Log::Error("the traffic choice on \"" + GetSceneObject().GetName() + "\" has no label");
    return;
  }
  std::string name = TrafficSetting::NameOf(TrafficSetting::Chosen());
  // The cast to unsigned char matters: std::toupper is undefined for negative values other than
  // EOF.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  text->SetText("TRAFFIC: " + name);
}

void TrafficChoice::Describe(engine::TypeBuilder<TrafficChoice>& t) {
  t.Field("label", &TrafficChoice::label);
  t.Operation("Next", &TrafficChoice::Next);
}

ENGINE_REGISTER_COMPONENT(TrafficChoice)

}  // namespace game
