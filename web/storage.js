// The game's data folder, kept in the browser's IndexedDB (one record per file or folder,
// keyed by its path). The stored files are read into the in-memory folder before the game
// starts, and each change is written back at the end of the task that made it and when the
// page is hidden or left. Requests of one write are issued together in the same task, so a
// write begun as the page goes away is not cut in half by the unload.
//
// One tab at a time holds the saves, as one process holds the native data folder: a second
// tab waits with a card until the player moves the game there, and the first then stores
// what it has, stops writing and says that the game is open elsewhere.
//
// The page (index.html) shows what this reports through Module.savesNotice(text) and
// Module.savesElsewhere(playHere); tests read Module.storageFlushed() and
// Module.storageState().
var citypatrolDataFolder = '/home/web_user/.local/share/citypatrol';

var citypatrolSaves = {
  lockName: 'citypatrol-saves',
  channelName: 'citypatrol-saves',
  takeOverKey: 'citypatrol-take-over',
  databaseVersion: 21,
  storeName: 'FILE_DATA',
  firstRetryMs: 1000,
  lastRetryMs: 30000,

  database: null,
  unavailable: '',      // why the browser keeps nothing, when it does not
  elsewhere: false,     // another tab holds the saves: write nothing
  touched: new Set(),   // paths changed since their last write was issued
  writing: 0,           // writes issued and not finished
  failure: '',          // the last write's error, until a write succeeds
  retryMs: 0,
  retryTimer: 0,
  scheduled: false,
  waiters: [],
  releaseLock: null,

  inFolder: function (path) {
    return typeof path === 'string' && (path === citypatrolDataFolder || path.startsWith(citypatrolDataFolder + '/'));
  },

  notice: function (text) {
    if (Module['savesNotice']) Module['savesNotice'](text);
    if (text) err(text);
  },

  // --- the tab lock -----------------------------------------------------------------

  // Calls `start` once this tab holds the saves (at once where the browser has no locks).
  claim: function (start) {
    var saves = citypatrolSaves;
    if (!navigator.locks) return start();
    var takingOver = false;
    try {
      takingOver = sessionStorage.getItem(saves.takeOverKey) === '1';
      sessionStorage.removeItem(saves.takeOverKey);
    } catch (e) {
      // no session storage: ask as a first visit does
    }
    if (takingOver) return saves.takeOver(start);
    saves.request({ ifAvailable: true }, function (lock) {
      if (!lock) {
        if (Module['savesElsewhere']) Module['savesElsewhere'](function () { saves.takeOver(start); });
        return null;
      }
      return saves.hold(start);
    });
  },

  // Asks the tab that holds the saves to let go, and waits for them; a tab that does not
  // answer (frozen in the background) has them taken.
  takeOver: function (start) {
    var saves = citypatrolSaves;
    var granted = false;
    var channel = saves.channel();
    if (channel) channel.postMessage('hand-over');
    var grant = function (lock) {
      if (granted) return null;
      granted = true;
      return saves.hold(start);
    };
    saves.request({}, grant);
    setTimeout(function () {
      if (!granted) saves.request({ steal: true }, grant);
    }, 3000);
  },

  // A lock taken from this tab by force ends its request with an error: the other tab
  // plays now, so this one writes nothing more.
  request: function (options, grant) {
    var saves = citypatrolSaves;
    navigator.locks.request(saves.lockName, options, grant).catch(function () {
      if (saves.elsewhere) return;
      saves.elsewhere = true;
      saves.settle();
      if (Module['savesElsewhere']) Module['savesElsewhere'](saves.playHereAgain);
    });
  },

  hold: function (start) {
    var saves = citypatrolSaves;
    var channel = saves.channel();
    if (channel) channel.onmessage = function (message) { if (message.data === 'hand-over') saves.handOver(); };
    start();
    return new Promise(function (release) { saves.releaseLock = release; }).catch(function () {});
  },

  // Another tab wants the saves: store what is pending, write nothing more, let go.
  handOver: function () {
    var saves = citypatrolSaves;
    if (saves.elsewhere) return;
    var done = function () {
      saves.elsewhere = true;
      if (saves.releaseLock) saves.releaseLock();
      saves.releaseLock = null;
      if (Module['savesElsewhere']) Module['savesElsewhere'](saves.playHereAgain);
    };
    saves.flushed().then(done, done);
  },

  // The game moves back to this tab: a fresh start here reads what the other tab stored.
  playHereAgain: function () {
    try {
      sessionStorage.setItem(citypatrolSaves.takeOverKey, '1');
    } catch (e) {
      // without session storage the reloaded page asks once more
    }
    location.reload();
  },

  channel: function () {
    if (typeof BroadcastChannel === 'undefined') return null;
    if (!citypatrolSaves.openChannel) citypatrolSaves.openChannel = new BroadcastChannel(citypatrolSaves.channelName);
    return citypatrolSaves.openChannel;
  },

  // --- reading ------------------------------------------------------------------------

  // Opens the database and copies every stored file into the folder; `done` runs either way.
  load: function (done) {
    var saves = citypatrolSaves;
    var denied = function (why) {
      saves.unavailable = String(why && why.message || why || 'the browser refused');
      saves.notice('Your progress will not be kept: this browser does not let the game store data here (' +
                   saves.unavailable + '). Private browsing or a site setting may be the cause.');
      done();
    };
    var request;
    try {
      request = indexedDB.open(citypatrolDataFolder, saves.databaseVersion);
    } catch (e) {
      return denied(e);
    }
    request.onupgradeneeded = function () {
      var database = request.result;
      var store = database.objectStoreNames.contains(saves.storeName)
        ? request.transaction.objectStore(saves.storeName) : database.createObjectStore(saves.storeName);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = function (event) {
      event.preventDefault();
      denied(request.error);
    };
    request.onblocked = function () { denied('another page keeps an older copy of the game open'); };
    request.onsuccess = function () {
      var database = request.result;
      var entries = [];
      try {
        var cursor = database.transaction([saves.storeName], 'readonly').objectStore(saves.storeName).openCursor();
        cursor.onerror = function (event) {
          event.preventDefault();
          denied(cursor.error);
        };
        cursor.onsuccess = function () {
          var at = cursor.result;
          if (at) {
            entries.push([String(at.key), at.value]);
            return at.continue();
          }
          saves.database = database;
          saves.restore(entries);
          done();
        };
      } catch (e) {
        denied(e);
      }
    };
  },

  restore: function (entries) {
    entries.sort(function (a, b) { return a[0] < b[0] ? -1 : 1; });  // folders before their files
    entries.forEach(function (entry) {
      var path = entry[0], value = entry[1];
      if (!citypatrolSaves.inFolder(path) || !value) return;
      try {
        if (FS.isDir(value.mode)) FS.mkdirTree(path, value.mode);
        else if (FS.isFile(value.mode)) FS.writeFile(path, value.contents, { canOwn: true });
        else return;
        FS.utime(path, value.timestamp, value.timestamp);
      } catch (e) {
        err('cannot restore the saved file ' + path + ': ' + e);
      }
    });
  },

  // --- writing ------------------------------------------------------------------------

  touch: function (path) {
    var saves = citypatrolSaves;
    if (!saves.inFolder(path)) return;
    saves.touched.add(path);
    if (!saves.scheduled) {
      saves.scheduled = true;
      setTimeout(function () {
        saves.scheduled = false;
        saves.write();
      }, 0);
    }
  },

  // A folder moved: its old paths go and its files are written under the new ones.
  touchTree: function (from, to) {
    var saves = citypatrolSaves;
    var walk = function (path) {
      saves.touch(path);
      saves.touch(from + path.slice(to.length));
      var stat = FS.stat(path);
      if (!FS.isDir(stat.mode)) return;
      FS.readdir(path).forEach(function (name) { if (name !== '.' && name !== '..') walk(path + '/' + name); });
    };
    try {
      walk(to);
    } catch (e) {
      saves.touch(from);
      saves.touch(to);
    }
  },

  watchWrites: function () {
    var saves = citypatrolSaves;
    var write = FS.write;
    FS.write = function (stream) {
      var written = write.apply(this, arguments);
      saves.touch(stream.path);
      return written;
    };
    var close = FS.close;
    FS.close = function (stream) {
      var path = stream.path, writable = (stream.flags & 3) !== 0;
      var result = close.apply(this, arguments);
      if (writable) saves.touch(path);
      return result;
    };
    ['unlink', 'rmdir', 'mkdir', 'truncate'].forEach(function (name) {
      var operation = FS[name];
      FS[name] = function (path) {
        var result = operation.apply(this, arguments);
        saves.touch(path);
        return result;
      };
    });
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (saves.inFolder(from) || saves.inFolder(to)) saves.touchTree(from, to);
      return result;
    };
    var ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd) {
      var result = ftruncate.apply(this, arguments);
      var stream = FS.getStream(fd);
      if (stream) saves.touch(stream.path);
      return result;
    };
  },

  // The stored record of `path` as it is in the folder now, or null when it is gone.
  record: function (path) {
    var stat;
    try {
      stat = FS.stat(path);
    } catch (e) {
      return null;
    }
    if (FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
    return { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
  },

  // Issues one write of every touched path, now. IndexedDB runs writes in the order they
  // were issued, so a new one never waits for the last to end.
  write: function () {
    var saves = citypatrolSaves;
    if (!saves.database || saves.elsewhere || saves.touched.size === 0) return saves.settle();
    clearTimeout(saves.retryTimer);
    saves.retryTimer = 0;
    var paths = Array.from(saves.touched);
    saves.touched = new Set();
    var failed = function (why) {
      paths.forEach(function (path) { saves.touched.add(path); });
      saves.failure = String(why && (why.name === 'QuotaExceededError' ? 'the browser\'s storage is full' : why.message || why.name) || why);
      saves.notice('Your progress could not be saved: ' + saves.failure + '. The game keeps trying.');
      saves.retryMs = Math.min(saves.retryMs ? saves.retryMs * 2 : saves.firstRetryMs, saves.lastRetryMs);
      saves.retryTimer = setTimeout(function () { saves.retryTimer = 0; saves.write(); }, saves.retryMs);
    };
    var transaction;
    try {
      transaction = saves.database.transaction([saves.storeName], 'readwrite');
      var store = transaction.objectStore(saves.storeName);
      paths.sort().forEach(function (path) {
        var record = saves.record(path);
        if (record) store.put(record, path);
        else store.delete(path);
      });
      // committed now rather than when the task ends: a page being unloaded may not get there
      if (transaction.commit) transaction.commit();
    } catch (e) {
      if (transaction) try { transaction.abort(); } catch (ignored) { /* already over */ }
      return failed(e);
    }
    saves.writing++;
    var over = false;
    transaction.oncomplete = function () {
      if (over) return;
      over = true;
      saves.writing--;
      if (saves.failure) saves.notice('');
      saves.failure = '';
      saves.retryMs = 0;
      saves.settle();
    };
    // a request that fails aborts the whole write, which is then tried again whole
    transaction.onabort = function () {
      if (over) return;
      over = true;
      saves.writing--;
      failed(transaction.error || 'the write was cut off');
    };
  },

  settle: function () {
    var saves = citypatrolSaves;
    var idle = saves.writing === 0 && saves.touched.size === 0;
    if (!idle && !saves.elsewhere && saves.database) return;
    var waiters = saves.waiters;
    saves.waiters = [];
    waiters.forEach(function (waiter) { waiter(); });
  },

  // Resolves once everything written so far is stored; rejects when the browser keeps
  // nothing or another tab holds the saves. While writes fail it waits for the retries.
  flushed: function () {
    var saves = citypatrolSaves;
    return new Promise(function (resolve, reject) {
      var answer = function () {
        if (saves.unavailable) return reject(new Error('the browser keeps no data: ' + saves.unavailable));
        if (saves.elsewhere) return reject(new Error('the saves are open in another tab'));
        resolve();
      };
      saves.waiters.push(answer);
      saves.write();
    });
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree(citypatrolDataFolder);
  addRunDependency('citypatrol-storage');
  citypatrolSaves.claim(function () {
    citypatrolSaves.load(function () {
      citypatrolSaves.watchWrites();
      removeRunDependency('citypatrol-storage');
    });
  });
});
Module['storageFlushed'] = citypatrolSaves.flushed;
Module['storageState'] = function () {
  var saves = citypatrolSaves;
  return { kept: !!saves.database && !saves.elsewhere, unavailable: saves.unavailable, elsewhere: saves.elsewhere,
           failure: saves.failure, pending: saves.touched.size + saves.writing };
};

// The page about to be hidden or left: issue the write now, while the page still runs.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') citypatrolSaves.write();
});
window.addEventListener('pagehide', function () { citypatrolSaves.write(); });
// The browser is asked to keep the saves through storage pressure; it may say no.
if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
