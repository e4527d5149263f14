#pragma once
// A UI text label (drawn by the renderer; an Outline on the same object outlines it).
#include <string>

#include "platform/engine/content/Assets.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Where the text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Behaviour {
 public:
  std::string text;
  int fontSize = 14;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Font file under content/ ("fonts/DejaVuSans.ttf"); unset means the renderer's default font.
  AssetPath font;
  /// Set while `text` is typed out towards it: the text is laid out (wrapped and sized) as this
  /// whole text, so each typed word already sits where it will end up. Ignored once `text` is
  /// no longer its beginning.
  std::string typingTowards;

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }

  static void Describe(TypeBuilder<Text>& t);
};

}  // namespace engine
