/*
 * Turns scene and template JSON into live objects and checks what comes out: resolved references,
 * bound calls, overrides and, for bad input, the place and wording of the problem. Content enters
 * by two main routes. Files in the test data directory load through Scenes and CreateFromTemplate,
 * whose failures land in the fixture's errors list; inline documents go through BuildStaged,
 * mostly by way of Problems(), and their failures land in a ContentReport. Probe is the component
 * that documents refer to by name, and its plain members record what the bound calls did. After
 * Scenes::Load the tests step the world before they look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/WorldFixture.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/SceneEvent.h"
#include "platform/engine/objects/TypeRegistry.h"

using namespace engine;

namespace {
enum class Side { Left, Right };
}  // namespace

// A specialisation has to be declared in a namespace that encloses the primary template, so this
// stands between the two unnamed namespaces. The names follow the order of the enumerators:
// "Right" at index 1 has to bring Side::Right.
template <>
struct engine::EnumNames<Side> {
  static constexpr const char* kNames[] = {"Left", "Right"};
};

namespace {

// The members left out of Describe (score, focused, facing) can't be set from JSON, so a change in
// them shows that an operation ran. The three operations take an int, an object and an enum, one
// for each kind of argument the tests bind.
class Probe : public Behaviour {
 public:
  float Speed = 1.0f;
  std::string Label;
  Ref<SceneObject> Target;
  std::vector<Ref<SceneObject>> Targets;
  SceneEvent OnHit;
  int score = 0;
  SceneObject* focused = nullptr;
  void AddScore(int points) { score += points; }
  void Focus(SceneObject* object) { focused = object; }
  Side facing = Side::Left;
  void Face(Side side) { facing = side; }
  // The strings here are the keys that the JSON documents use. Renaming one breaks the inline
  // documents below and the content files, which then report an unknown field or operation.
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("Speed", &Probe::Speed);
    t.Field("Label", &Probe::Label);
    t.Field("Target", &Probe::Target);
    t.Field("Targets", &Probe::Targets);
    t.Field("OnHit", &Probe::OnHit);
    t.Operation("AddScore", &Probe::AddScore);
    t.Operation("Focus", &Probe::Focus);
    t.Operation("Face", &Probe::Face);
  }
};
ENGINE_REGISTER_COMPONENT(Probe)

class ContentTest : public enginetest::WorldTest {
 protected:
  // The directory is set through a free function and outlives the fixture, so the destructor puts
  // "content" back for tests that run later in the same process. The path is joined by literal
  // concatenation, so the macro must expand to a string literal.
  ContentTest() { SetContentDirectory(CITYPATROL_TEST_DATA_DIR "/content"); }
  ~ContentTest() override { SetContentDirectory("content"); }

  // Builds a document and returns the problems found (empty when it built).
  std::vector<ContentProblem> Problems(const std::string& text, bool isTemplate = false) {
    ContentReport report;
    // Roots that did get built are destroyed at once, which lets callers compare
    // world.ObjectCount() before and after a call.
    for (SceneObject* root : BuildStaged(Json::parse(text), "test.json", isTemplate, report))
      world.DestroyNow(*root);
    return report.Problems();
  }
};

TEST_F(ContentTest, SceneLoadsWithReferencesTemplatesAndBindings) {
  Scenes::Load("Alpha");
  world.Step(1.0 / 60);
  EXPECT_EQ(Scenes::Active().name, "Alpha");
  EXPECT_EQ(Scenes::Active().buildIndex, 0);

  SceneObject* manager = world.FindByPath("Manager");
  ASSERT_NE(manager, nullptr);
  auto* probe = manager->Get<Probe>();
  ASSERT_NE(probe, nullptr);
  SceneObject* crate = world.FindByPath("Props/Crate A");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetTag(), "Box");
  // GetPosition is in world space, so the 11 takes in the position of the parent, Props, and not
  // just the crate's own.
  EXPECT_FLOAT_EQ(crate->GetTransform().GetPosition().x, 11.0f);
  // the template's own reference points into this copy, the override took effect
  auto* crateProbe = crate->Get<Probe>();
  EXPECT_EQ(crateProbe->Target.Get(), world.FindByPath("Props/Crate A/Lid"));
  EXPECT_FLOAT_EQ(crateProbe->Speed, 9.0f);
  EXPECT_EQ(probe->Target.Get(), world.FindByPath("Props/Crate A/Lid"));
  ASSERT_EQ(probe->Targets.size(), 2u);
  EXPECT_EQ(probe->Targets[1].Get(), world.FindByPath("Props"));

  SceneObject* hidden = world.FindByPath("Props/Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->IsActiveSelf());
  // One Run makes the bound calls before it returns: Hidden is switched on, score goes from 0 to 5
  // and focused is set to the crate.
  probe->OnHit.Run();
  EXPECT_TRUE(hidden->IsActiveSelf());
  EXPECT_EQ(probe->score, 5);
  EXPECT_EQ(probe->focused, crate);
}

// What a script's expect-field compares: each field written back in the form the file gave it,
// references as paths, bound calls whole.
TEST_F(ContentTest, FieldsWriteBackAsTheSceneFileHoldsThem) {
  Scenes::Load("Alpha");
  world.Step(1.0 / 60);
  Json file;
  ContentReport report;
  ASSERT_TRUE(ReadJsonFile(CITYPATROL_TEST_DATA_DIR "/content/scenes/Alpha.json", file, report));
  const Json& given = file["objects"][0]["components"][0];
  // The line above picks the component by index. This check fails if the file is reordered and the
  // comparison would run against some other object.
  ASSERT_EQ(file["objects"][0]["name"], "Manager");
  auto* probe = world.FindByPath("Manager")->Get<Probe>();
  const Json written = WriteFields(probe->Type()->fields, probe);
  // The loop goes over the file's keys, not the written ones, so fields that the file leaves at
  // their defaults aren't compared. "type" selects the component and is no field of Probe, hence
  // the skip.
  for (const auto& [name, value] : given.items()) {
    if (name == "type") continue;
    SCOPED_TRACE(name);
    // at() throws on a missing key, so a field that wasn't written back fails the test.
    EXPECT_EQ(written.at(name), value);
  }
  // an emptied reference is null again; reading null empties a set one
  probe->Target = nullptr;
  EXPECT_TRUE(WriteFields(probe->Type()->fields, probe)["Target"].is_null());
  probe->Target = world.FindByPath("Props");
  FieldReader reader(report, "script");
  // A default-constructed Json is null. Reading it must clear the reference set two lines earlier,
  // not leave the old value in place.
  probe->Type()->FindField("Target")->read(probe, Json(), reader);
  EXPECT_FALSE(probe->Target);
}

TEST_F(ContentTest, BoundCallsTakeAnEnumValueByName) {
  // The argument is pasted in as raw JSON, so the caller supplies any quotes: R"("Up")" becomes a
  // string, while "1" becomes a number.
  const auto bound = [](const char* argument) {
    return std::string(R"({"objects": [{"name": "M", "components": [{"type": "Probe", "OnHit": [)"
                       R"({"target": "M", "component": "Probe", "operation": "Face", "argument": )") +
           argument + "}]}]}]}";
  };
  const auto wrong = Problems(bound(R"("Up")"));
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0].pointer, "/objects/0/components/0/OnHit/0/argument");
  EXPECT_EQ(wrong[0].reason, "\"Up\" is not one of Left, Right");
  // 1 is the numeric value of Side::Right, yet it is still a problem: an enum argument is accepted
  // by name, not by number.
  EXPECT_EQ(Problems(bound("1")).size(), 1u);

  ContentReport report;
  // Problems() would destroy the objects before the call could run, so this builds directly and
  // must destroy the root itself at the end.
  std::vector<SceneObject*> roots = BuildStaged(Json::parse(bound(R"("Right")")), "test.json", false, report);
  ASSERT_TRUE(report.Ok());
  auto* probe = roots[0]->Get<Probe>();
  probe->OnHit.Run();
  EXPECT_EQ(probe->facing, Side::Right);
  // Writing gives the name back, not the number, so the written form can be read in again.
  EXPECT_EQ(FieldCodec<SceneEvent>::Write(probe->OnHit)[0]["argument"], "Right");
  world.DestroyNow(*roots[0]);
}

TEST_F(ContentTest, LoadingAnotherSceneReplacesAllButPersistentObjects) {
  Scenes::Load("Alpha");
  world.Step(1.0 / 60);
  SceneObject& keeper = SceneObject::Create("Keeper");
  KeepAcrossScenes(keeper);
  // A Ref tests false once its object is destroyed. A raw pointer would be left dangling by the
  // load and could not be checked.
  Ref<SceneObject> manager(world.FindByPath("Manager"));
  // Loads by build index this time: Alpha is 0 and Beta is 1.
  Scenes::Load(1);
  world.Step(1.0 / 60);
  EXPECT_FALSE(manager);
  EXPECT_TRUE(Ref<SceneObject>(&keeper));
  EXPECT_EQ(Scenes::Active().name, "Beta");
}

TEST_F(ContentTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  auto operation = Scenes::LoadInBackground("Beta");
  // Holds the load just before the scene is swapped in, so the loop below can watch it wait.
  operation->activateWhenLoaded = false;
  // Starting below zero lets the first reading pass even when it is 0. From then on progress may
  // stand still but not drop.
  float last = -1.0f;
  for (int i = 0; i < 5; ++i) {
    world.Step(1.0 / 60);
    EXPECT_GE(operation->progress, last);
    last = operation->progress;
  }
  // 0.9 means loaded but waiting for activation. The last tenth comes with activation, so code
  // that waits for 1.0 while activateWhenLoaded is false would wait for ever.
  EXPECT_FLOAT_EQ(operation->progress, 0.9f);
  EXPECT_FALSE(operation->finished);
  EXPECT_EQ(world.FindByPath("Beta Root"), nullptr);
  operation->activateWhenLoaded = true;
  world.Step(1.0 / 60);
  EXPECT_TRUE(operation->finished);
  EXPECT_FALSE(operation->failed);
  EXPECT_FLOAT_EQ(operation->progress, 1.0f);
  EXPECT_NE(world.FindByPath("Beta Root"), nullptr);
}

TEST_F(ContentTest, UnknownSceneIsOneErrorAndTheCurrentSceneStays) {
  Scenes::Load("Alpha");
  world.Step(1.0 / 60);
  // Drops anything logged so far, so that the 3 expected below are the unknown name, the index 7
  // and the background load, one error each.
  errors.clear();
  Scenes::Load("Nowhere");
  Scenes::Load(7);
  auto operation = Scenes::LoadInBackground("Nowhere");
  world.Step(1.0 / 60);
  EXPECT_EQ(errors.size(), 3u);
  // A failed operation is finished too, so a caller that polls finished doesn't hang on a scene
  // that can't load.
  EXPECT_TRUE(operation->finished && operation->failed);
  EXPECT_EQ(Scenes::Active().name, "Alpha");
}

TEST_F(ContentTest, SceneNamesThatReachOutsideTheScenesFolderAreRefused) {
  Scenes::Load("Alpha");
  world.Step(1.0 / 60);
  // The first three spell out a path to the Beta scene, so they are refused for their form and not
  // because no file is there. The last one passes its length, 5, to keep the trailing null
  // character; without it the string would end at "Beta", which is a valid name.
  const std::string names[] = {"../scenes/Beta", "./Beta", CITYPATROL_TEST_DATA_DIR "/content/scenes/Beta",
                               "..", "sub\\Beta", std::string("Beta\0", 5)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    errors.clear();
    EXPECT_FALSE(world.Service<SceneLoader>().Exists(name));
    Scenes::Load(name);
    auto operation = Scenes::LoadInBackground(name);
    world.Step(1.0 / 60);
    EXPECT_TRUE(operation->failed);
    EXPECT_EQ(Scenes::Active().name, "Alpha");
    // One error comes from Load and one from LoadInBackground. Exists answers false without
    // logging, or there would be three.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("a name is a plain name"), std::string::npos) << errors[0];
  }
}

TEST_F(ContentTest, TemplateAndAssetNamesThatReachOutsideContentAreProblems) {
  struct Case {
    const char* document;
    const char* reason;
  };
  // "scenes/../build.json" would end up inside content/ once resolved, yet it must be refused as
  // well: the rule concerns how the path is written, not just where it leads.
  const Case cases[] = {
      {R"({"objects": [{"template": "../templates/Crate"}]})", "a name is a plain name"},
      {R"({"objects": [{"template": "/tmp/Crate"}]})", "a name is a plain name"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Text", "font": "../content/build.json"}]}]})",
       "stays under content/"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Text", "font": "scenes/../build.json"}]}]})",
       "stays under content/"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Text", "font": "/etc/hostname"}]}]})",
       "relative to content/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const auto problems = Problems(c.document);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
  }
  // The call made in play has no report to fill, so the same bad name shows as a null result.
  EXPECT_EQ(CreateFromTemplate(TemplateRef{"../templates/Crate"}), nullptr);
}

TEST_F(ContentTest, NumbersBeyondTheirTypeAreProblemsNotCrashes) {
  // The cases go through a file because 1e309 is too large even for a double and fails while the
  // text is parsed. Problems() parses the text itself before it has a report to record that in.
  const auto path = std::filesystem::temp_directory_path() / "citypatrol-huge-number.json";
  struct Case {
    const char* text;
    const char* reason;
  };
  // The limits differ by case. A double ends near 1.8e308, so 1e309 and -1e400 fail in the parser.
  // A float ends near 3.4e38, so 1e300 and -1e39 parse but don't fit their field.
  // 18446744073709551615 is 2^64 - 1, a whole number that is still too large for fontSize.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})", "number overflow"},
      {R"({"objects": [{"name": "A", "position": [-1e400, 0, 0]}]})", "number overflow"},
      {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", "within the range of a float"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Speed": -1e39}]}]})",
       "within the range of a float"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": 18446744073709551615}]}]})",
       "expected a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadSceneFile opens it. Opening it again for the next case truncates the old
    // text.
    std::ofstream(path) << c.text;
    ContentReport report;
    EXPECT_FALSE(LoadSceneFile(path, world.CreateScene("X", -1), report));
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].file, path.string());
    EXPECT_NE(report.Problems()[0].reason.find(c.reason), std::string::npos) << report.Problems()[0].reason;
  }
  std::filesystem::remove(path);
}

TEST_F(ContentTest, EachProblemIsReportedWithItsPointerAndNothingIsBuilt) {
  struct Case {
    const char* name;
    const char* document;
    const char* pointer;
    const char* reason;
  };
  // Each document holds one fault and must give one problem, with no follow-on errors. The pointer
  // leads to the faulty value itself: where the target lacks the component, B at index 1 holds the
  // event, so the pointer starts with /objects/1 although A is the object without a Probe. An
  // empty pointer stands for the whole document.
  const Case cases[] = {
      {"unknown type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component type \"Nope\""},
      {"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Probe","Sped":1}]}]})",
       "/objects/0/components/0/Sped", "unknown field"},
      {"wrong field type", R"({"objects":[{"name":"A","components":[{"type":"Probe","Speed":"fast"}]}]})",
       "/objects/0/components/0/Speed", "expected a number"},
      {"dangling path", R"({"objects":[{"name":"A","components":[{"type":"Probe","Target":"A/Ghost"}]}]})",
       "/objects/0/components/0/Target", "names no object"},
      {"missing template", R"({"objects":[{"template":"Ghost"}]})", "/objects/0/template", "no template named"},
      {"unknown operation",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","OnHit":[{"target":"A","component":"Probe","operation":"Fly"}]}]}]})",
       "/objects/0/components/0/OnHit/0/operation", "no public operation \"Fly\""},
      {"wrong argument",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","OnHit":[{"target":"A","component":"Probe","operation":"AddScore","argument":"x"}]}]}]})",
       "/objects/0/components/0/OnHit/0/argument", "expected a whole number"},
      {"target lacks component",
       R"({"objects":[{"name":"A"},{"name":"B","components":[{"type":"Probe","OnHit":[{"target":"A","component":"Probe","operation":"AddScore","argument":1}]}]}]})",
       "/objects/1/components/0/OnHit/0/target", "has no Probe"},
      {"no name", R"({"objects":[{"tag":"x"}]})", "/objects/0", "non-empty \"name\""},
      {"not a scene", R"([1,2])", "", "a scene file is"},
      {"bad vector", R"({"objects":[{"name":"A","position":[1,2]}]})", "/objects/0/position", "list of 3 numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = world.ObjectCount();
    const auto problems = Problems(c.document);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "test.json");
    EXPECT_EQ(problems[0].pointer, c.pointer);
    EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
    EXPECT_EQ(world.ObjectCount(), before);  // templates may stay cached, nothing else
  }
}

TEST_F(ContentTest, MalformedJsonNamesTheFileAndPosition) {
  const auto path = std::filesystem::temp_directory_path() / "citypatrol-malformed.json";
  // The text breaks off with the inner object, the list and the outer object all still open.
  std::ofstream(path) << "{\"objects\": [ {\"name\": \"A\" ";
  ContentReport report;
  ASSERT_FALSE(LoadSceneFile(path, world.CreateScene("X", -1), report));
  ASSERT_EQ(report.Problems().size(), 1u);
  EXPECT_NE(report.Problems()[0].ToString().find("citypatrol-malformed.json"), std::string::npos);
  EXPECT_NE(report.Problems()[0].reason.find("malformed JSON"), std::string::npos);
  std::filesystem::remove(path);
}

TEST_F(ContentTest, CopiedTemplateIsIndependentOfItsTemplate) {
  SceneObject* first = CreateFromTemplate(TemplateRef{"Crate"}, {0, 5, 0}, IdentityRotation());
  SceneObject* second = CreateFromTemplate(TemplateRef{"Crate"});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(first->GetTransform().GetPosition().y, 5.0f);
  // Each copy must point at its own first child. A reference left on the template, or shared
  // between the copies, would fail one of these two checks.
  EXPECT_EQ(first->Get<Probe>()->Target.Get(), &first->GetTransform().GetChild(0)->GetSceneObject());
  EXPECT_EQ(second->Get<Probe>()->Target.Get(), &second->GetTransform().GetChild(0)->GetSceneObject());
  EXPECT_EQ(CreateFromTemplate(TemplateRef{"Ghost"}), nullptr);
  EXPECT_FALSE(errors.empty());
}

// The Lamp template names "Manager" and "Lamp Post", which are not in it: each copy finds them
// in the file that copies it, while "Lamp/..." leads into the copy, whatever the copy is called.
TEST_F(ContentTest, ReferencesOutOfATemplateAreFoundInTheFileThatCopiesIt) {
  // Manager and Lamp Post come after Street, so the references can be resolved only once the later
  // objects exist as well. The first copy is renamed and the second keeps the name Lamp, which
  // tests the paths that start with "Lamp/" under both names.
  const Json scene = Json::parse(R"({"objects": [
      {"name": "Street", "children": [
        {"template": "Lamp", "name": "Corner Lamp"},
        {"template": "Lamp", "name": "Lamp", "overrides": {"Probe": {"Targets": ["Manager"]}}}]},
      {"name": "Manager", "components": [{"type": "Probe"}]},
      {"name": "Lamp Post"}]})");
  ContentReport report;
  const auto roots = BuildStaged(scene, "test.json", false, report);
  // Adds each problem's text to the test output, which says more than a failed check on the report
  // would.
  for (const auto& problem : report.Problems()) ADD_FAILURE() << problem.ToString();
  ASSERT_EQ(roots.size(), 3u);
  SceneObject& street = *roots[0];
  SceneObject& manager = *roots[1];
  SceneObject& corner = street.GetTransform().GetChild(0)->GetSceneObject();
  auto* probe = corner.Get<Probe>();
  EXPECT_EQ(probe->Target.Get(), &manager);
  ASSERT_EQ(probe->Targets.size(), 2u);
  EXPECT_EQ(probe->Targets[0].Get(), &corner.GetTransform().GetChild(0)->GetSceneObject());
  EXPECT_EQ(probe->Targets[1].Get(), roots[2]);
  // The reference also works upwards: the child's Target leads back to the root of its own copy,
  // although that is now called Corner Lamp.
  EXPECT_EQ(corner.GetTransform().GetChild(0)->GetSceneObject().Get<Probe>()->Target.Get(), &corner);
  probe->OnHit.Run();
  // Only the corner lamp's event has run, so 2 is the effect of a single call. Its target,
  // Manager, was found outside the template too.
  EXPECT_EQ(manager.Get<Probe>()->score, 2);
  // the copy's own override replaces the field the template reads from outside
  auto* overridden = street.GetTransform().GetChild(1)->GetSceneObject().Get<Probe>();
  ASSERT_EQ(overridden->Targets.size(), 1u);
  EXPECT_EQ(overridden->Targets[0].Get(), &manager);
  // The override names Targets alone, so Target still holds what the template asked for.
  EXPECT_EQ(overridden->Target.Get(), &manager);
  for (SceneObject* root : roots) world.DestroyNow(*root);
}

TEST_F(ContentTest, AReferenceOutOfATemplateThatTheCopyingFileLacksIsAProblemOfBothFiles) {
  struct Case {
    const char* name;
    const char* document;
    bool isTemplate;
    const char* pointer;  // in the template file
    const char* reason;
    const char* copy;  // in the copying file
  };
  // In the second case Manager exists but has no Probe, so the name resolves and the bound call
  // fails. The third document is itself a template: its root is the object, with no "objects"
  // list, which is why the copy sits at /children/1.
  const Case cases[] = {
      {"no such object",
       R"({"objects": [{"name": "Manager", "components": [{"type": "Probe"}]}, {"template": "Lamp"}]})", false,
       "/components/0/Targets/1", "reference \"Lamp Post\" names no object", "/objects/1"},
      {"object lacks the component",
       R"({"objects": [{"name": "Manager"}, {"name": "Lamp Post"}, {"template": "Lamp"}]})", false,
       "/components/0/OnHit/0/target", "has no Probe", "/objects/2"},
      // a template copied into another reaches no further than that template
      {"copied into a template", R"({"name": "Street", "children": [{"name": "Lamp Post"}, {"template": "Lamp"}]})",
       true, "/components/0/Target", "reference \"Manager\" names no object", "/children/1"},
  };
  const std::string lamp = (ContentDirectory() / "templates" / "Lamp.json").string();
  // Fetching the template ahead of the loop keeps the caching from falling between the two
  // ObjectCount readings and making them differ.
  world.Service<TemplateLibrary>().Get("Lamp");  // cached from here on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = world.ObjectCount();
    const auto problems = Problems(c.document, c.isTemplate);
    // No exact count here, since one missing object can break several references: without Manager,
    // both Target and the bound call fail. The expected problem is therefore looked up by its
    // pointer below.
    ASSERT_FALSE(problems.empty());
    for (const ContentProblem& problem : problems) {
      // The faulty reference is written in Lamp.json, so that is the file named, while the reason
      // adds where in test.json the copy was made.
      EXPECT_EQ(problem.file, lamp);
      EXPECT_NE(problem.reason.find(std::string(", for the copy in test.json: ") + c.copy), std::string::npos)
          << problem.reason;
    }
    const auto found = std::find_if(problems.begin(), problems.end(),
                                    [&](const ContentProblem& problem) { return problem.pointer == c.pointer; });
    ASSERT_NE(found, problems.end());
    EXPECT_NE(found->reason.find(c.reason), std::string::npos) << found->reason;
    EXPECT_EQ(world.ObjectCount(), before);
  }
}

TEST_F(ContentTest, ACopyMadeInPlayFindsWhatItsTemplateReachesInTheActiveScene) {
  SceneObject& manager = SceneObject::Create("Manager");
  manager.Add<Probe>();
  SceneObject& post = SceneObject::Create("Lamp Post");
  // No file is being built here, so the names are looked up among the objects of the active scene,
  // which the test has just created by hand.
  SceneObject* copy = CreateFromTemplate(TemplateRef{"Lamp"});
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(errors.empty());
  auto* probe = copy->Get<Probe>();
  EXPECT_EQ(probe->Target.Get(), &manager);
  ASSERT_EQ(probe->Targets.size(), 2u);
  EXPECT_EQ(probe->Targets[0].Get(), &copy->GetTransform().GetChild(0)->GetSceneObject());
  EXPECT_EQ(probe->Targets[1].Get(), &post);

  world.DestroyNow(manager);
  world.DestroyNow(post);
  SceneObject* lonely = CreateFromTemplate(TemplateRef{"Lamp"});
  // Unlike a staged build, a copy made in play survives unresolved references: it is returned with
  // those references empty, and the errors are logged.
  ASSERT_NE(lonely, nullptr);
  ASSERT_FALSE(errors.empty());
  for (const std::string& error : errors)
    EXPECT_NE(error.find("for the copy in the active scene"), std::string::npos) << error;
  EXPECT_FALSE(lonely->Get<Probe>()->Target);
}

TEST_F(ContentTest, FixtureContentValidates) {
  // Runs on the test data directory that the fixture has set, so a mistake in those files shows up
  // here with its own message.
  const ContentReport report = ValidateAllContent();
  for (const auto& problem : report.Problems()) ADD_FAILURE() << problem.ToString();
}

}  // namespace
