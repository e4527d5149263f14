// Browsers keep a page's sound off until the player touches it. The sound device starts
// suspended and resumes on the first touch, click or key; touch browsers count only the end
// of a touch as the player's gesture, so the end of every touch tries again until it runs.
// The same tap brings the sound back after an interruption (a call, the phone locked) that
// the browser would not let the page end by itself; while the page holds the game
// (Module.soundHeld) it stays off.
(function () {
  function resumeAudio() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context || Module['soundHeld'] || document.visibilityState === 'hidden') return;
    if (context.state === 'suspended' || context.state === 'interrupted') context.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeAudio, { capture: true, passive: true });
  });
  window.addEventListener('focus', resumeAudio);
})();
