// pre.js: runs inside the game's module before main(). It keeps the user data folder in the browser's
// IndexedDB and fetches the music after the first frame, so the page starts without waiting for it.
(function () {
  'use strict';
  var USER_ROOT = '/libsdl';
  Module.preRun = Module.preRun || [];
  Module.postRun = Module.postRun || [];

  // The folder SDL_GetPrefPath chooses lies under /libsdl: mount IndexedDB there and read it in
  // before main() runs, so the preferences are there when the game reads them.
  Module.preRun.push(function () {
    // "?dev" in the address turns on the developer's session log (user folder game_logs/game.md and
    // warnings on the console), as TINTWISE_DEV=1 does on the desktop.
    if (/[?&]dev\b/.test(location.search)) ENV.TINTWISE_DEV = '1';
    try { FS.mkdir(USER_ROOT); } catch (e) {}
    FS.mount(IDBFS, {}, USER_ROOT);
    addRunDependency('tintwise-user-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tintwise: stored data could not be read', err);
      removeRunDependency('tintwise-user-data');
    });
  });

  // One tab at a time: the tabs of this site share one stored folder, and a second game would overwrite
  // the first one's saves. The lock is held while the page lives; a tab that does not get it is told
  // so by the game (Module.twSecondCopy) and saves nothing.
  Module.preRun.push(function () {
    if (!navigator.locks) return;
    addRunDependency('tintwise-lock');
    navigator.locks.request('tintwise-user-folder', { ifAvailable: true }, function (lock) {
      Module.twSecondCopy = !lock;
      removeRunDependency('tintwise-lock');
      return lock ? new Promise(function () {}) : null;
    });
  });

  // Copies the folder out to IndexedDB; called by the game after every save. A flush asked while one
  // runs is done once that one ends, so the newest state always reaches the store.
  var flushing = false, again = false;
  Module.twFlushUserData = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.warn('tintwise: saving to browser storage failed', err);
      if (again) { again = false; Module.twFlushUserData(); }
    });
  };

  // The paint pictures come as a second package once the game runs; its loader writes them into the
  // resource tree. A picture opened before it arrived is missing for that visit only.
  Module.postRun.push(function () {
    var s = document.createElement('script');
    s.src = 'levels.data.js';
    s.onerror = function () { console.warn('tintwise: the paint pictures did not arrive'); };
    document.body.appendChild(s);
  });

  // Fetches the music tracks the catalog names, one after another, into the resource tree, and tells
  // the game as each arrives. The page shows its first frame without them.
  Module.postRun.push(function () {
    var catalog;
    try { catalog = JSON.parse(FS.readFile('/res/music/catalog.json', { encoding: 'utf8' })); }
    catch (e) { return; }
    var files = [];
    (catalog.tracks || []).forEach(function (t) {
      var v = t && t.variants && t.variants.mp3;
      if (v && typeof v.file === 'string' && /^[A-Za-z0-9_.-]+\.mp3$/.test(v.file)) files.push(v.file);
    });
    var next = function (i) {
      if (i >= files.length) return;
      fetch('music/' + files[i]).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (buf) {
        FS.writeFile('/res/music/' + files[i], new Uint8Array(buf));
        if (Module._tw_web_music_arrived) Module._tw_web_music_arrived();
      }).catch(function (e) {
        console.warn('tintwise: music track ' + files[i] + ' did not arrive', e);
      }).then(function () { next(i + 1); });
    };
    next(0);
  });
})();
