// pre.js: runs inside the game's module before main(). It keeps the user data folder in the browser's
// IndexedDB, fetches the CJK fonts and then the paint pictures after the first frame, and the music one
// track at a time as the game asks for it (never before the first touch has unlocked sound), so the
// page starts without them.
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
  // so by the game (Module.twSecondCopy) and saves nothing. The request waits a little rather than
  // asking only if the lock is free: on a reload the old page may still hold it for a moment, and a
  // child who reloads must not be told the game is open elsewhere.
  Module.preRun.push(function () {
    if (!navigator.locks) return;
    addRunDependency('tintwise-lock');
    var decided = false;
    function decide(second) {
      if (decided) return false;
      decided = true;
      Module.twSecondCopy = second;
      removeRunDependency('tintwise-lock');
      return true;
    }
    var wait = setTimeout(function () { decide(true); }, 2500);
    navigator.locks.request('tintwise-user-folder', function () {
      clearTimeout(wait);
      // Granted after the wait ran out: this tab already plays as the second copy, so it holds nothing.
      return decide(false) ? new Promise(function () {}) : null;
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

  // Every file is asked for with the page's build (web/index.html), so the service worker answers from
  // the same build.
  var locate = function (path) { return Module.locateFile ? Module.locateFile(path, '') : path; };

  // The paint pictures come as a second package once the game runs; its loader writes them into the
  // resource tree. A picture opened before it arrived is missing for that visit only.
  var fetchPictures = function () {
    var s = document.createElement('script');
    s.src = locate('levels.data.js');
    s.onerror = function () { console.warn('tintwise: the paint pictures did not arrive'); };
    document.body.appendChild(s);
  };

  // The fonts of the CJK scripts come first once the game runs (a start in one of those languages
  // waits for them): one file whose parts are written into the font folder. The game is told when they
  // have come or failed, so a start never waits for a font that cannot come. Then the pictures.
  Module.postRun.push(function () {
    var parts = String(Module.twLaterFonts || '').split(' ').filter(Boolean).map(function (p) {
      var colon = p.lastIndexOf(':');
      return { file: p.slice(0, colon), size: +p.slice(colon + 1) };
    });
    var done = function () {
      if (Module._tw_web_fonts_arrived) Module._tw_web_fonts_arrived();
      fetchPictures();
    };
    if (!parts.length) { done(); return; }
    fetch(locate('fonts/later-fonts.bin')).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (buf) {
      var at = 0;
      parts.forEach(function (p) {
        if (!(p.size > 0) || at + p.size > buf.byteLength) throw new Error('no ' + p.file + ' in the file');
        FS.writeFile('/res/assets/fonts/' + p.file, new Uint8Array(buf, at, p.size));
        at += p.size;
      });
    }).catch(function (e) {
      console.warn('tintwise: the later fonts did not arrive', e);
    }).then(done);
  });

  // The music tracks the catalog names, in a random order for this visit. The game asks for one more
  // each time it cues a track (Module.twWantMusic), so one track is on its way while another plays; a
  // track that cannot be had (offline and never kept) is passed over for the next at once. Each one
  // is written into the resource tree and the game is told.
  var tracks = null, wanted = false, busy = false, kept = false;
  // Opened as the installed app (its start address carries "app", or the browser says so): once a
  // track has come, the service worker is asked to keep all the others for offline play.
  var installed = /[?&]app\b/.test(location.search) ||
    (window.matchMedia && matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches);
  var keepAllMusic = function () {
    if (kept || !installed || !navigator.serviceWorker || !navigator.serviceWorker.controller) return;
    kept = true;
    var files = readTracks();
    navigator.serviceWorker.controller.postMessage({ keep: 'music', build: window.TW_BUILD, files: files });
  };
  var readTracks = function () {
    var catalog, files = [];
    try { catalog = JSON.parse(FS.readFile('/res/music/catalog.json', { encoding: 'utf8' })); }
    catch (e) { return files; }
    (catalog.tracks || []).forEach(function (t) {
      var v = t && t.variants && t.variants.mp3;
      if (v && typeof v.file === 'string' && /^[A-Za-z0-9_.-]+\.mp3$/.test(v.file)) files.push(v.file);
    });
    for (var i = files.length - 1; i > 0; i--) {
      var j = Math.floor(Math.random() * (i + 1)), t = files[i];
      files[i] = files[j];
      files[j] = t;
    }
    return files;
  };
  var fetchTrack = function () {
    if (busy || !wanted) return;
    if (tracks === null) tracks = readTracks();
    if (!tracks.length) return;
    var file = tracks.shift();
    busy = true;
    fetch(locate('music/' + file)).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (buf) {
      FS.writeFile('/res/music/' + file, new Uint8Array(buf));
      busy = false;
      wanted = false;
      if (Module._tw_web_music_arrived) Module._tw_web_music_arrived();
      keepAllMusic();
    }).catch(function (e) {
      console.warn('tintwise: music track ' + file + ' did not arrive', e);
      busy = false;
      fetchTrack();
    });
  };
  Module.twWantMusic = function () {
    wanted = true;
    fetchTrack();
  };
})();
