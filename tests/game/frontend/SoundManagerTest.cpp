/*
 * Checks how the sound manager restores, switches and stores the sound and music settings, and how
 * its play operations behave when sound is off or a source is missing. A rig is built switched
 * off, a case changes its sources, buttons or the stored value, and Create then activates it,
 * which runs the manager's set-up. Results are read from the logged errors, the sound records of
 * the trace, the buttons on show and the one Prefs value that both settings share. Instance and
 * CanPlaySound are static, so they carry over from one manager to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/Constants.h"
#include "game/frontend/SoundManager.h"
#include "game/player/Driver.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/bike/BikeSound.h"
#include "support/ServiceFixture.h"

using namespace engine;
using game::SoundManager;

namespace {

using SourceField = Ref<AudioSource> SoundManager::*;

// A sound manager built like the template: every source on its own object with its clip,
// one on and one off button per setting. The manager is created (Create) only after a case
// has changed its sources, buttons or the stored value.
class SoundManagerTest : public servicetest::ServiceTest {
 protected:
  // One manager with its four switch buttons. The pointers let a case click or destroy a button
  // even after it has emptied the manager's lists.
  struct Rig {
    SceneObject* object = nullptr;
    SoundManager* manager = nullptr;
    Button* soundOn = nullptr;
    Button* soundOff = nullptr;
    Button* musicOn = nullptr;
    Button* musicOff = nullptr;
  };

  SoundManagerTest() {
    scene = world->CreateScene("Main Menu", 1);
    world->SetActiveScene(scene);
    // Static state left by an earlier case would otherwise decide what is heard before the manager
    // has restored its setting.
    SoundManager::CanPlaySound = false;
    SoundManager::Instance = nullptr;
    rig = MakeRig();
  }

  Rig MakeRig() {
    Rig made;
    made.object = &world->CreateObject("Sound Manager", scene);
    // Off before the manager is added, so that adding it does not yet run its set-up. Create
    // switches the object on once the case has made its changes.
    made.object->SetActive(false);
    made.manager = &made.object->Add<SoundManager>();
    for (const auto& [field, clip] : kSources) {
      // A separate object for each source lets a case destroy one sound and leave the manager and
      // the other sounds in place.
      AudioSource& source = world->CreateObject(clip, scene).Add<AudioSource>();
      source.playOnEnable = false;
      // Music and siren run until they are stopped; the other clips play once.
      source.loop = field == &SoundManager::BGSound || field == &SoundManager::SirenSound;
      source.clip = AudioClip::Load(std::string("audio/") + clip + ".wav");
      made.manager->*field = &source;
    }
    made.soundOn = &MakeButton("Sound On", made.manager->SoundButtons.OnButton);
    made.soundOff = &MakeButton("Sound Off", made.manager->SoundButtons.OffButton);
    made.musicOn = &MakeButton("Music On", made.manager->MusicButtons.OnButton);
    made.musicOff = &MakeButton("Music Off", made.manager->MusicButtons.OffButton);
    return made;
  }

  Button& MakeButton(const std::string& name, std::vector<Ref<Button>>& list) {
    Button& button = world->CreateObject(name, scene).Add<Button>();
    // The list is the manager's own, so adding the button here is what ties it to a setting.
    list.emplace_back(&button);
    return button;
  }

  /// Creates the manager; what it logs and plays from then on is what the case sees.
  SoundManager& Create(Rig& which) {
    // Cleared before the activation and not after it, because cases check the lines and clicks of
    // the set-up itself.
    errors.clear();
    records.clear();
    which.object->SetActive(true);
    return *which.manager;
  }
  SoundManager& Create() { return Create(rig); }

  /// The actions ("play", "stop") of the sound records of one clip, in order.
  std::vector<std::string> Actions(const std::string& clip) const {
    std::vector<std::string> actions;
    // The trace names a clip by the path it was loaded from, so the short name is completed the
    // same way as in MakeRig.
    for (const Json& record : Records("sound", {{"clip", "audio/" + clip + ".wav"}}))
      actions.push_back(record.value("action", ""));
    return actions;
  }
  static bool Shown(const Button* button) { return button->GetSceneObject().IsActiveSelf(); }
  // The default of -1 marks that nothing is stored, which a stored 0 for "off" must not be
  // mistaken for.
  int Stored() const { return Prefs::GetInt(game::Constants::SoundKey, -1); }
  void Clear() {
    errors.clear();
    records.clear();
  }

  static constexpr std::pair<SourceField, const char*> kSources[] = {
      {&SoundManager::BGSound, "music_loop"},
      {&SoundManager::ButtonSound, "button_click"},
      {&SoundManager::LevelCompleteSound, "level_complete"},
      {&SoundManager::LevelFailSound, "level_failed"},
      {&SoundManager::LevelsRewardSound, "reward"},
      {&SoundManager::CoinsSound, "coins"},
      {&SoundManager::CheckPointSound, "checkpoint"},
      {&SoundManager::TaskCompleteSound, "task_complete"},
      {&SoundManager::SirenSound, "siren_loop"},
      {&SoundManager::InstructionSound, "instruction_tick"},
  };

  SceneId scene = 0;
  Rig rig;
};

TEST_F(SoundManagerTest, CreationRestoresBothSettingsFromTheOneStoredValue) {
  struct Case {
    const char* name;
    // Only 1 or a missing value means on. The 2 is read as off, and the restore writes it back as
    // 0.
    int stored;  // -1: nothing stored
    bool on;
  } const cases[] = {{"first start", -1, true}, {"stored on", 1, true}, {"stored off", 0, false}, {"other value", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    if (c.stored >= 0) Prefs::SetInt(game::Constants::SoundKey, c.stored);
    Rig fresh = MakeRig();
    SoundManager& manager = Create(fresh);

    EXPECT_EQ(SoundManager::Instance.Get(), &manager);
    EXPECT_EQ(SoundManager::CanPlaySound, c.on);
    EXPECT_EQ(Stored(), c.on ? 1 : 0);
    EXPECT_EQ(manager.BGSound.Get()->IsPlaying(), c.on);
    // A button offers the change, not the state: while sound is on, the off buttons are on show
    // and the on buttons are hidden.
    for (const Button* off : {fresh.soundOff, fresh.musicOff}) EXPECT_EQ(Shown(off), c.on);
    for (const Button* on : {fresh.soundOn, fresh.musicOn}) EXPECT_EQ(Shown(on), !c.on);
    // one click from each restore step, or the disabled line from each
    const std::vector<std::string> clicks = c.on ? std::vector<std::string>(2, "play") : std::vector<std::string>();
    const std::vector<std::string> lines = c.on ? std::vector<std::string>() : std::vector<std::string>(2, "Sounds Are Disabled!!!");
    EXPECT_EQ(Actions("button_click"), clicks);
    EXPECT_EQ(errors, lines);
    fresh.object->SetActive(false);
  }
}

// The handlers are attached list by list: sound on, music on, sound off, music off. With all four
// empty, the errors come in that order. An empty list is reported once and does not keep the
// remaining buttons from working.
TEST_F(SoundManagerTest, EmptyButtonListsAreReportedInAttachOrderAndTheRestStillWork) {
  rig.manager->SoundButtons.OnButton.clear();
  rig.manager->MusicButtons.OffButton.clear();
  Create();
  EXPECT_EQ(errors, (std::vector<std::string>{"SoundButtons.OnButton Is Not Assigned",
                                              "MusicButtons.OffButton Is Not Assigned"}));
  rig.soundOff->Click();
  EXPECT_FALSE(SoundManager::CanPlaySound);
  rig.musicOn->Click();
  EXPECT_TRUE(rig.manager->BGSound.Get()->IsPlaying());

  Rig bare = MakeRig();
  for (game::ButtonState* state : {&bare.manager->SoundButtons, &bare.manager->MusicButtons}) {
    state->OnButton.clear();
    state->OffButton.clear();
  }
  // Pins the setting to on, since a restore to off would mix two disabled lines into the errors
  // compared below.
  Prefs::SetInt(game::Constants::SoundKey, 1);
  Create(bare);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "SoundButtons.OnButton Is Not Assigned", "MusicButtons.OnButton Is Not Assigned",
                        "SoundButtons.OffButton Is Not Assigned", "MusicButtons.OffButton Is Not Assigned"}));
}

TEST_F(SoundManagerTest, ADestroyedButtonIsReportedWhereverTheListIsWalked) {
  Destroy(&rig.soundOff->GetSceneObject());
  // The destruction takes effect in this step. The list keeps its entry, which now refers to
  // nothing, so its size is still 1 and the error names index 0.
  world->Step(1.0 / 60.0);
  Create();
  // attaching the handlers, then showing the buttons of the restored setting
  EXPECT_EQ(errors, std::vector<std::string>(2, "SoundButtons.OffButton [0] Is Not Assigned"));
  EXPECT_TRUE(SoundManager::CanPlaySound);
  EXPECT_FALSE(Shown(rig.soundOn));
}

TEST_F(SoundManagerTest, SwitchingOneSettingWritesTheSharedValueForTheNextScene) {
  Create();
  Clear();
  // Effects and music share one stored value. Turning off the music alone stores 0 while
  // CanPlaySound stays true here, and the next manager then restores both as off.
  rig.musicOff->Click();  // effects stay on in this scene
  EXPECT_FALSE(rig.manager->BGSound.Get()->IsPlaying());
  EXPECT_TRUE(SoundManager::CanPlaySound);
  EXPECT_EQ(Actions("button_click"), std::vector<std::string>{"play"});
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(Shown(rig.musicOn));
  EXPECT_FALSE(Shown(rig.musicOff));

  Rig next = MakeRig();  // the next scene's manager starts with both off
  Create(next);
  EXPECT_FALSE(SoundManager::CanPlaySound);
  EXPECT_FALSE(next.manager->BGSound.Get()->IsPlaying());
}

TEST_F(SoundManagerTest, SoundOffSilencesItsOwnClickButLeavesTheMusicPlaying) {
  Create();
  Clear();
  // The setting goes off before the click is played, so the click is refused and logs the disabled
  // line. The music is a setting of its own within the scene and plays on, although the stored
  // value is now 0.
  rig.soundOff->Click();
  EXPECT_FALSE(SoundManager::CanPlaySound);
  EXPECT_EQ(errors, std::vector<std::string>{"Sounds Are Disabled!!!"});
  EXPECT_TRUE(Actions("button_click").empty());
  EXPECT_TRUE(rig.manager->BGSound.Get()->IsPlaying());
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(Shown(rig.soundOn));
  EXPECT_FALSE(Shown(rig.soundOff));
}

TEST_F(SoundManagerTest, LevelEndJinglesStopTheMusicOnlyWhenTheyPlay) {
  struct Case {
    const char* name;
    void (SoundManager::*play)();
    const char* jingle;
  } const cases[] = {{"complete", &SoundManager::PlayLevelCompleteSound, "level_complete"},
                     {"fail", &SoundManager::PlayLevelFailSound, "level_failed"}};
  SoundManager& manager = Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back what the case before left, which ended with the sound off. Both switches make
    // clicks, so Clear comes after them.
    manager.AdjustSound(true);
    manager.AdjustMusic(true);
    Clear();
    (manager.*c.play)();
    EXPECT_FALSE(manager.BGSound.Get()->IsPlaying());
    EXPECT_EQ(Actions(c.jingle), std::vector<std::string>{"play"});

    // The jingle has just stopped the music, so it is started again. With the effects off the
    // jingle is refused, and the music must then not be stopped for a sound that nobody hears.
    manager.AdjustMusic(true);
    manager.AdjustSound(false);
    Clear();
    (manager.*c.play)();
    EXPECT_TRUE(manager.BGSound.Get()->IsPlaying());
    EXPECT_TRUE(Actions(c.jingle).empty());
    EXPECT_EQ(errors, std::vector<std::string>{"Sounds Are Disabled!!!"});
  }
}

TEST_F(SoundManagerTest, CoinsAreNotRestartedWhileTheyPlayButOtherSoundsAre) {
  SoundManager& manager = Create();
  Clear();
  manager.PlayCoinsSound();
  // Moves playback on a little, so that the position tells the two behaviours apart. The coins
  // keep a time above 0 because the second call is ignored, while the checkpoint sound is back at
  // 0 after its second call.
  world->Step(0.05);
  manager.PlayCoinsSound();
  EXPECT_EQ(Actions("coins"), std::vector<std::string>{"play"});
  EXPECT_GT(manager.CoinsSound.Get()->GetTime(), 0.0f);

  manager.PlayCheckPointSound();
  world->Step(0.05);
  manager.PlayCheckPointSound();
  EXPECT_EQ(Actions("checkpoint"), (std::vector<std::string>{"play", "play"}));
  EXPECT_EQ(manager.CheckPointSound.Get()->GetTime(), 0.0f);
}

TEST_F(SoundManagerTest, SirenStopsWhateverTheSettingAndSilently) {
  SoundManager& manager = Create();
  manager.PlaySiren(true);
  EXPECT_TRUE(manager.SirenSound.Get()->IsPlaying());
  // The siren is still playing at this point. Stopping it has to work with the sound off too, or a
  // loop that was already running could not be ended, and it logs nothing. Starting it again is
  // refused with the disabled line.
  manager.AdjustSound(false);
  Clear();
  manager.PlaySiren(false);
  EXPECT_FALSE(manager.SirenSound.Get()->IsPlaying());
  EXPECT_TRUE(errors.empty());

  manager.PlaySiren(true);
  EXPECT_EQ(errors, std::vector<std::string>{"Sounds Are Disabled!!!"});
  EXPECT_FALSE(manager.SirenSound.Get()->IsPlaying());
}

// Each play operation with its source gone, then with a source but no clip: one line naming
// the operation's sound and the scene, nothing played, nothing thrown.
TEST_F(SoundManagerTest, MissingSourcesAndClipsAreOneLineNamingTheScene) {
  struct Case {
    const char* name;
    // Pointer to the manager's field, so that the loop can remove the source that belongs to the
    // play operation of the same row.
    SourceField field;
    void (*play)(SoundManager&);
    const char* missing;
    const char* noClip;
  } const cases[] = {
      {"button", &SoundManager::ButtonSound, [](SoundManager& m) { m.PlayButtonSound(); },
       "Button Sound Not Assigned in ", "Button Sound Clip Not Assigned in "},
      {"complete", &SoundManager::LevelCompleteSound, [](SoundManager& m) { m.PlayLevelCompleteSound(); },
       "Level Complete Sound Not Assigned in ", "Level Complete Sound Clip Not Assigned in "},
      {"fail", &SoundManager::LevelFailSound, [](SoundManager& m) { m.PlayLevelFailSound(); },
       "Level Fail Sound Not Assigned in ", "Level Fail Sound Clip Not Assigned in "},
      {"reward", &SoundManager::LevelsRewardSound, [](SoundManager& m) { m.PlayLevelsRewardSound(); },
       "Rock Sound Not Assigned in ", "Rock Sound Clip Not Assigned in "},
      {"coins", &SoundManager::CoinsSound, [](SoundManager& m) { m.PlayCoinsSound(); },
       "Coins Sound Not Assigned in ", "Coins Sound Clip Not Assigned in "},
      {"checkpoint", &SoundManager::CheckPointSound, [](SoundManager& m) { m.PlayCheckPointSound(); },
       "CheckPointSound Not Assigned in ", "CheckPointSound Clip Not Assigned in "},
      {"task", &SoundManager::TaskCompleteSound, [](SoundManager& m) { m.PlayTaskCompleteSound(); },
       "TaskCompleteSound Not Assigned in ", "TaskCompleteSound Clip Not Assigned in "},
      {"siren", &SoundManager::SirenSound, [](SoundManager& m) { m.PlaySiren(true); },
       "SirenSound Not Assigned in ", "SirenSound Clip Not Assigned in "},
      {"instruction", &SoundManager::InstructionSound, [](SoundManager& m) { m.PlayInstructionSound(); },
       "InstructionSound Not Assigned in ", "InstructionSound Clip Not Assigned in "},
  };
  // Nothing is stored, so the sound is on. With it off, the disabled line would turn up in place
  // of the one about the gap.
  SoundManager& manager = Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<AudioSource> source = manager.*c.field;
    AudioClipRef clip = source.Get()->clip;

    // The clip goes first, while the source still exists; the source is destroyed after that.
    // Reversing the two would leave no source to take the clip from.
    source.Get()->clip = nullptr;
    Clear();
    c.play(manager);
    EXPECT_EQ(errors, std::vector<std::string>{std::string(c.noClip) + "Main Menu Scene!!!!!"});

    Destroy(&source.Get()->GetSceneObject());
    world->Step(1.0 / 60.0);
    Clear();
    c.play(manager);
    EXPECT_EQ(errors, std::vector<std::string>{std::string(c.missing) + "Main Menu Scene!!!!!"});
    // Clear ran just before the call, so this covers the call with the source gone.
    EXPECT_TRUE(Records("sound", {{"action", "play"}}).empty());
  }
}

TEST_F(SoundManagerTest, ScenesWithoutMusicOrSirenReportTheGapInsteadOfFailing) {
  SoundManager& manager = Create();
  Destroy(&manager.BGSound.Get()->GetSceneObject());
  Destroy(&manager.SirenSound.Get()->GetSceneObject());
  world->Step(1.0 / 60.0);
  Clear();
  // The three calls give the three lines in this order: the siren that cannot be stopped, the
  // music that cannot be started, and the music that the jingle wants to stop. The last gap must
  // not hold back the jingle itself.
  manager.PlaySiren(false);
  manager.AdjustMusic(true);
  manager.PlayLevelCompleteSound();
  EXPECT_EQ(errors, (std::vector<std::string>{"SirenSound Not Assigned in Main Menu Scene!!!!!",
                                              "BG Sound Not Assigned in Main Menu Scene!!!!!",
                                              "BG Sound Not Assigned in Main Menu Scene!!!!!"}));
  // the jingle still plays and the click of the music switch still sounds
  EXPECT_EQ(Actions("level_complete"), std::vector<std::string>{"play"});
  EXPECT_EQ(Actions("button_click"), std::vector<std::string>{"play"});
}

TEST_F(SoundManagerTest, ButtonsKeepTheirOwnCallsAndOutliveTheirManagerSafely) {
  int ownCalls = 0;
  // Added before Create, so the manager finds a button that already has a handler. One click must
  // run both: the counter reaches 1 and the sound goes off.
  rig.soundOff->onClick.AddHandler([&ownCalls] { ++ownCalls; });
  Create();
  rig.soundOff->Click();
  EXPECT_EQ(ownCalls, 1);
  EXPECT_FALSE(SoundManager::CanPlaySound);

  // Destroys the manager component, not the buttons, which keep the handlers it attached. A click
  // then finds no manager: it logs one line and leaves CanPlaySound at false, although it was the
  // on button.
  Destroy(rig.manager);
  world->Step(1.0 / 60.0);
  Clear();
  // Makes sure the button is on show whatever the manager left, so that the click is not lost on a
  // hidden one.
  rig.soundOn->GetSceneObject().SetActive(true);
  rig.soundOn->Click();
  EXPECT_EQ(errors, std::vector<std::string>{"SoundManager Is Not Initialized"});
  EXPECT_FALSE(SoundManager::CanPlaySound);
}

TEST_F(SoundManagerTest, TheBikeOfTheDriverFollowsTheSoundSetting) {
  SceneObject& bike = world->CreateObject("Bike", scene);
  bike.SetActive(false);  // parked out of play: only its parts are looked at
  auto& controller = bike.Add<packages::BikeController>();
  auto& bikeSound = world->CreateObject("Bike Sound", scene).Add<packages::BikeSound>();
  // The manager reaches the bike's sound by way of the driver: its BikeDrive, then that
  // controller's bikeSound. The objects are linked here before the manager is created.
  controller.bikeSound = &bikeSound;
  auto& driver = world->CreateObject("Officer", scene).Add<game::Driver>();
  driver.BikeDrive = &controller;

  SoundManager& manager = Create();
  manager.AdjustSound(false);
  EXPECT_FALSE(bikeSound.soundsOn);
  manager.AdjustSound(true);
  EXPECT_TRUE(bikeSound.soundsOn);

  // With the driver and bike still there and only the sound gone, the gap is logged first. The
  // switch then carries on to its click, which is refused because the sound is now off.
  controller.bikeSound = nullptr;
  Clear();
  manager.AdjustSound(false);
  EXPECT_EQ(errors, (std::vector<std::string>{"SoundManager: the bike of the Driver has no BikeSound",
                                              "Sounds Are Disabled!!!"}));
  // Static, so it would outlive this case and bring the driver into the AdjustSound calls of later
  // ones.
  game::Driver::Instance = nullptr;
}

}  // namespace
