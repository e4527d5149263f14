// Browsers keep a page's sound off until the player touches it. The sound device starts
// suspended and resumes on the first touch, click or key; touch browsers count only the end
// of a touch as the player's gesture, so the end of every touch tries again until it runs.
(function () {
  function resumeAudio() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeAudio, { capture: true, passive: true });
  });
})();
