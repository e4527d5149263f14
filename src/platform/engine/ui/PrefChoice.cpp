/*
 * Steps a stored whole number through a list of values and shows the matching label. Both Next and
 * OnEnable go through Stored, which checks the setup and finds the current index, before Show uses
 * that index.
 */
#include "platform/engine/ui/PrefChoice.h"

#include <algorithm>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"

namespace engine {

bool PrefChoice::Stored(std::size_t& index) const {
  // Equal sizes let Show index `labels` with a place found in `values`, and a non-empty list keeps
  // front() and the modulo in Next valid.
  if (key.empty() || values.empty() || labels.size() != values.size()) {
    Log::Error("the choice on \"" + GetSceneObject().GetName() + "\" needs a key and one label for each of its values");
    return false;
  }
  const int stored = Prefs::GetInt(key, values.front());
  const auto found = std::find(values.begin(), values.end(), stored);
  index = found == values.end() ? 0 : static_cast<std::size_t>(found - values.begin());
  return true;
}

void PrefChoice::Show(std::size_t index) {
  Text* text = label.Get();
  if (!text) {
    Log::Error("the choice on \"" + GetSceneObject().GetName() + "\" has no label");
    return;
  }
  text->SetText(labels[index]);
}

void PrefChoice::Next() {
  std::size_t index = 0;
  if (!Stored(index)) return;
  // Wraps round: with three values, index 2 gives 3 % 3 = 0.
  const std::size_t next = (index + 1) % values.size();
  Prefs::SetInt(key, values[next]);
  Show(next);
}

void PrefChoice::OnEnable() {
  std::size_t index = 0;
  if (Stored(index)) Show(index);
}

void PrefChoice::Describe(TypeBuilder<PrefChoice>& t) {
  t.Field("key", &PrefChoice::key);
  t.Field("values", &PrefChoice::values);
  t.Field("labels", &PrefChoice::labels);
  t.Field("label", &PrefChoice::label);
  t.Operation("Next", &PrefChoice::Next);
}

ENGINE_REGISTER_COMPONENT(PrefChoice)

}  // namespace engine
