// Every text of the game's screens, and every message the scenes send into a panel's text,
// fits its rectangle at every window size a player may use: wrapped at words, or drawn
// smaller, but never so much smaller that it stops being readable, and never overflowing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/render/Font.h"
#include "platform/render/UiSpace.h"
#include "support/ContentRect.h"
#include "support/MissingTool.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using nlohmann::json;

struct Size {
  int width, height;
};
const Size kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};
// A text drawn at less than this share of its size is too small to read at 800x600.
constexpr float kReadable = 0.75f;
// The banner along the top, which the UI lays out below.
constexpr float kBannerHeight = 100.0f;

json ReadContent(const fs::path& file) {
  std::ifstream stream(fs::path(CITYPATROL_CONTENT_DIR) / file);
  return json::parse(stream);
}

struct PlacedText {
  std::string path;
  std::string text;
  float fontSize = 14.0f;
  engine::Rect ui;  // UI units
};

// The texts of a content file with their rectangles on a screen of `screen` UI units below
// the banner. Templates placed inside the file are walked as the game builds them (their
// overrides are left out: none of them moves or rewrites a text).
class TextWalker {
 public:
  explicit TextWalker(Vec2 screen) : screen_(screen), safe_{{0.0f, 0.0f}, screen - Vec2{0.0f, kBannerHeight}} {}

  std::vector<PlacedText> Walk(const json& document) {
    texts_.clear();
    if (document.contains("objects"))
      for (const json& root : document["objects"]) Visit(root, nullptr, "");
    else
      Visit(document, nullptr, "");
    return texts_;
  }
  /// The text element at `path` of the last file walked, or null.
  const PlacedText* Find(const std::string& path) const {
    for (const PlacedText& text : texts_)
      if (text.path == path) return &text;
    return nullptr;
  }

 private:
  void Visit(const json& node, engine::Transform* parent, const std::string& parentPath) {
    const json* object = &node;
    json templateObject;
    if (node.contains("template")) {
      templateObject = ReadContent(fs::path("templates") / (node["template"].get<std::string>() + ".json"));
      object = &templateObject;
    }
    const std::string name = node.value("name", object->value("name", ""));
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    auto& element = engine::SceneObject::Create(name);
    element.GetTransform().SetParent(parent);
    engine::UiRect* rect = nullptr;
    const json* text = nullptr;
    const json none = json::array();
    for (const json& component : object->contains("components") ? (*object)["components"] : none) {
      if (component["type"] == "Text") text = &component;
      if (component["type"] != "UiRect") continue;
      rect = &element.Add<engine::UiRect>();
      contenttest::ReadUiRect(component, *rect);
    }
    if (rect && text) {
      PlacedText placed{path, text->value("text", ""), text->value("fontSize", 14.0f), rect->GetScreenRect(screen_, safe_)};
      texts_.push_back(placed);
    }
    for (const json& child : object->contains("children") ? (*object)["children"] : none)
      Visit(child, &element.GetTransform(), path);
  }

  engine::World world_;
  Vec2 screen_;
  engine::Rect safe_;
  std::vector<PlacedText> texts_;
};

class ContentTextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = render::Font::Load(render::Font::kDefaultFile);
    if (!font) {
      SKIP_FOR_MISSING("the DejaVu font is not installed (fonts-dejavu-core)");
    }
  }

  // Fails when `text` cannot be drawn readably inside `ui` at `size`.
  void ExpectFits(const std::string& what, const std::string& text, float fontSize, const engine::Rect& ui, Size size) {
    const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    // only the part of the rectangle on the screen shows (the renderer keeps 16 units off its edges)
    const Vec2 low = glm::max(ui.min, Vec2{16.0f}), high = glm::min(ui.Max(), space.Size() - Vec2{16.0f});
    const Vec2 pixels = glm::max(high - low, Vec2{0.0f}) * space.scale;
    const int wanted = static_cast<int>(std::lround(fontSize * space.scale));
    const int drawn = font->FitPixelSize(text, pixels, wanted);
    EXPECT_TRUE(font->AtlasFor(drawn).Fits(text, pixels)) << what << " \"" << text << "\" overflows its " << pixels.x
                                                          << "x" << pixels.y << " px";
    EXPECT_GE(static_cast<float>(drawn), static_cast<float>(wanted) * kReadable)
        << what << " \"" << text << "\" is drawn at " << drawn << " px instead of " << wanted;
  }

  std::shared_ptr<render::Font> font;
};

std::vector<fs::path> ContentFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::directory_iterator(fs::path(CITYPATROL_CONTENT_DIR) / folder))
      if (entry.path().extension() == ".json" && entry.path().stem() != "City") files.push_back(entry.path());
  return files;
}

TEST_F(ContentTextFitTest, EveryTextOfTheScreensFitsAtEveryWindowSize) {
  for (const Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    for (const fs::path& file : ContentFiles()) {
      SCOPED_TRACE(file.filename().string());
      TextWalker walker(space.Size());
      for (const PlacedText& placed : walker.Walk(ReadContent(file)))
        if (!placed.text.empty()) ExpectFits(placed.path, placed.text, placed.fontSize, placed.ui, size);
    }
  }
}

// Messages the scenes hold for a text that is empty in the file: the level briefs and quest
// instructions go into the brief panel, the reasons into the end panels.
TEST_F(ContentTextFitTest, EveryMessageFitsThePanelItIsShownIn) {
  struct Message {
    const char* field;
    std::function<std::string(const json& component)> panelText;
  };
  const Message messages[] = {
      {"InstructionsMessage", [](const json&) { return "Game UI/Instructions Panel/Message"; }},
      {"QuestInstruction", [](const json&) { return "Game UI/Instructions Panel/Message"; }},
      {"Reason",
       [](const json& component) {
         return component.value("Ending", 0) == 1 ? "Game UI/Death Panel/Reason" : "Game UI/Level Fail Panel/Reason";
       }},
  };
  for (const Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const auto space = render::UiSpace::ForDrawable({static_cast<float>(size.width), static_cast<float>(size.height)});
    TextWalker ui(space.Size());
    ui.Walk(ReadContent("templates/Game UI.json"));
    int checked = 0;
    for (const fs::path& file : ContentFiles()) {
      // every component of the file that holds one of the messages
      std::function<void(const json&)> visit = [&](const json& node) {
        if (node.is_object())
          for (const Message& message : messages) {
            if (!node.contains(message.field) || !node[message.field].is_string()) continue;
            const std::string target = message.panelText(node);
            const PlacedText* panel = ui.Find(target);
            ASSERT_NE(panel, nullptr) << target;
            ExpectFits(file.filename().string() + ": " + target, node[message.field], panel->fontSize, panel->ui, size);
            ++checked;
          }
        if (node.is_structured())
          for (const json& child : node) visit(child);
      };
      visit(ReadContent(file));
    }
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
