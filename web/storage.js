// The game's data folder on the browser's persistent storage: IndexedDB behind emscripten's
// file system. The stored files are loaded before the game starts; after every task that
// wrote to the folder (a frame's batch of writes) and when the page is hidden, the folder is
// written back. A first visit starts with an empty folder, as a first start does.
var citypatrolDataFolder = '/home/web_user/.local/share/citypatrol';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree(citypatrolDataFolder);
  FS.mount(IDBFS, {}, citypatrolDataFolder);
  addRunDependency('citypatrol-storage');
  FS.syncfs(true, function (error) {
    if (error) err('cannot read the saved game from the browser storage: ' + error);
    citypatrolStorage.watchWrites();
    removeRunDependency('citypatrol-storage');
  });
});

var citypatrolStorage = {
  dirty: false,
  syncing: false,
  scheduled: false,
  lastSync: 0,
  // resolves once every write made so far is stored
  waiters: [],

  inFolder: function (path) {
    return typeof path === 'string' && (path === citypatrolDataFolder || path.startsWith(citypatrolDataFolder + '/'));
  },

  // Marks the folder changed. IndexedDB copies only files whose time stamp moved since the
  // last copy, so a file written in the same millisecond as that copy gets a later stamp.
  changed: function (node) {
    if (node && node.timestamp <= citypatrolStorage.lastSync) node.timestamp = citypatrolStorage.lastSync + 1;
    citypatrolStorage.dirty = true;
    if (!citypatrolStorage.scheduled) {
      citypatrolStorage.scheduled = true;
      setTimeout(function () {
        citypatrolStorage.scheduled = false;
        citypatrolStorage.sync();
      }, 0);
    }
  },

  watchWrites: function () {
    var write = FS.write;
    FS.write = function (stream) {
      var written = write.apply(this, arguments);
      if (citypatrolStorage.inFolder(stream.path)) citypatrolStorage.changed(stream.node);
      return written;
    };
    ['unlink', 'rename', 'truncate', 'rmdir', 'mkdir'].forEach(function (name) {
      var operation = FS[name];
      FS[name] = function (path) {
        var result = operation.apply(this, arguments);
        if (citypatrolStorage.inFolder(path) || citypatrolStorage.inFolder(arguments[1])) citypatrolStorage.changed(null);
        return result;
      };
    });
    var ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd) {
      var result = ftruncate.apply(this, arguments);
      var stream = FS.getStream(fd);
      if (stream && citypatrolStorage.inFolder(stream.path)) citypatrolStorage.changed(stream.node);
      return result;
    };
  },

  // Writes the folder back unless a copy is under way; then the next copy starts when it ends.
  sync: function () {
    if (citypatrolStorage.syncing || !citypatrolStorage.dirty) {
      if (!citypatrolStorage.syncing) citypatrolStorage.settle();
      return;
    }
    citypatrolStorage.dirty = false;
    citypatrolStorage.syncing = true;
    citypatrolStorage.lastSync = Date.now();
    FS.syncfs(false, function (error) {
      citypatrolStorage.syncing = false;
      if (error) {
        err('cannot store the saved game in the browser storage: ' + error);
        citypatrolStorage.dirty = true;
      }
      if (citypatrolStorage.dirty && !error) citypatrolStorage.sync();
      else citypatrolStorage.settle();
    });
  },

  settle: function () {
    var waiters = citypatrolStorage.waiters;
    citypatrolStorage.waiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  },

  // A promise that resolves when everything written so far is in the browser's storage.
  flushed: function () {
    return new Promise(function (resolve) {
      if (!citypatrolStorage.dirty && !citypatrolStorage.syncing) return resolve();
      citypatrolStorage.waiters.push(resolve);
      citypatrolStorage.sync();
    });
  },
};
Module['storageFlushed'] = citypatrolStorage.flushed;

// The page about to be hidden or left: store what is pending now, while the page still runs.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') citypatrolStorage.sync();
});
window.addEventListener('pagehide', function () { citypatrolStorage.sync(); });
