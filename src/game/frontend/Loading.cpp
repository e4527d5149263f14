/*
 * Carries the player from one scene to the next. Start resets the time scale, the audio pause and
 * the bar, then starts the LoadScene routine. That routine waits briefly, begins the background
 * load and redraws the progress once a frame until the load is finished. LoadFraction and
 * LoadPercent turn the raw progress into what is shown.
 */
#include "game/frontend/Loading.h"

#include <cmath>
#include <string>

#include "game/core/Constants.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"

namespace game {

float LoadFraction(float progress) {
  // A progress of 0.45 gives 0.5, shown as 50%; 0.9 already gives a full bar.
  const float fraction = progress / 0.9f;
  if (!(fraction > 0.0f)) return 0.0f;  // NaN too
  return fraction < 1.0f ? fraction : 1.0f;
}

int LoadPercent(float fraction) {
  // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it
  return static_cast<int>(std::nearbyint(fraction * 100.0f));
}

void Loading::Start() {
  // A level's pause stops both; the next scene must start running and audible.
  engine::Time::SetTimeScale(1.0f);
  engine::GlobalAudio::SetPause(false);
  if (engine::Image* bar = LoadingBarFG.Get()) bar->SetFillAmount(0.0f);
  else engine::Log::Error("Loading: LoadingBarFG is not assigned");
  StartRoutine(LoadScene());
}

engine::Routine Loading::LoadScene() {
  co_await engine::WaitSeconds(0.1);
  // Constants::SceneToLoad is read here, after the wait, so it must be set before the loading
  // scene starts.
  const std::shared_ptr<engine::AsyncLoad> operation = engine::Scenes::LoadInBackground(Constants::SceneToLoad);
  while (!operation->finished) {
    const float shown = LoadFraction(operation->progress);
    // Start has already reported a missing bar, so it is skipped silently here instead of logging
    // every frame.
    if (engine::Image* bar = LoadingBarFG.Get()) bar->SetFillAmount(shown);
    if (engine::Text* text = LoadingText.Get()) text->SetText(std::to_string(LoadPercent(shown)) + "%");
    co_await engine::NextFrame();
  }
}

void Loading::Describe(engine::TypeBuilder<Loading>& t) {
  t.Field("LoadingBarFG", &Loading::LoadingBarFG);
  t.Field("LoadingText", &Loading::LoadingText);
}

ENGINE_REGISTER_COMPONENT(Loading)

}  // namespace game
