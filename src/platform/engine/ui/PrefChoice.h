#pragma once
// A settings button's choice among a few values of one whole-number preference: each click
// moves on to the next value, stores it and shows its label ("GRAPHICS: AUTO").
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/ui/UiText.h"

namespace engine {

template <class T>
class TypeBuilder;

class PrefChoice : public Behaviour {
 public:
  std::string key;
  std::vector<int> values;
  /// One per value, shown on `label`.
  std::vector<std::string> labels;
  Ref<Text> label;

  /// Stores the value after the stored one (the first when the stored one is none of them).
  void Next();
  /// Shows the stored value's label.
  void OnEnable() override;

  static void Describe(TypeBuilder<PrefChoice>& t);

 private:
  /// The stored value's place in `values` (0 when it is none of them); false, with one error
  /// line, when the choice is not usable.
  bool Stored(std::size_t& index) const;
  void Show(std::size_t index);
};

}  // namespace engine
