// The canvas's pixels per CSS pixel: the screen's, or fewer when the game asks for fewer to
// hold its frame rate (Module.pixelRatioCap). SDL sizes the canvas from this.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['pixelRatioCap'];
    return cap > 0 ? Math.min(device, cap) : device;
  },
});
