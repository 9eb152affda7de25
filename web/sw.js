// sw.js: the page's service worker. It keeps one whole build of the game in a cache named for the build,
// so an installed game starts and plays with no network, and a new build never mixes with an old one:
// every file the page asks for carries its build ("?b=<build>", web/index.html) and is answered from that
// build's cache only, or from the network. scripts/web.sh writes the build's name and files below.
'use strict';
var BUILD = '@TW_BUILD@';
var FILES = [@TW_FILES@];  // every file of the build but the music, kept as the page fetches it
var PREFIX = 'tintwise-';
var CACHE = PREFIX + BUILD;
var COMPLETE = '__complete__';  // written last: a cache without it is a build still arriving
var NETWORK_WAIT_MS = 4000;     // a page from the network, or after this long the kept one

// Fills this build's cache. The files come with the build's query, so the HTTP cache can answer with
// the copies the page has just loaded, and never with another build's.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (file) {
      return fetch(file + '?b=' + BUILD).then(function (response) {
        if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
        return cache.put(file, response);
      });
    })).then(function () { return cache.put(COMPLETE, new Response(String(Date.now()))); });
  }));
});

// Takes the open page at once (its files carry its build, so nothing mixes), and drops the caches
// of other builds whole.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf(PREFIX) === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The installed app asks, after the first touch, for the rest of the music to be kept too, so the game
// plays all of it offline; the tracks come one after another, each once.
self.addEventListener('message', function (event) {
  var m = event.data || {};
  if (m.keep !== 'music' || typeof m.build !== 'string' || !Array.isArray(m.files)) return;
  var name = PREFIX + m.build;
  event.waitUntil(caches.has(name).then(function (has) {
    if (!has) return;
    return caches.open(name).then(function (cache) {
      return m.files.filter(function (f) { return /^[A-Za-z0-9_.-]+\.mp3$/.test(f); }).reduce(function (chain, file) {
        return chain.then(function () {
          var url = new URL('music/' + file, self.location.href).href;
          return cache.match(url).then(function (hit) {
            if (hit) return;
            return fetch(url + '?b=' + m.build).then(function (r) { if (r.ok) return cache.put(url, r); })
              .catch(function () {});
          });
        });
      }, Promise.resolve());
    });
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(openPage(request));
    return;
  }
  var build = url.searchParams.get('b');
  event.respondWith(build ? fromBuild(PREFIX + build, request) : fromNewest(request));
});

// The page itself: the network's (a new build runs at the next reload), or the newest whole build's
// when the network fails or is slow.
function openPage(request) {
  return new Promise(function (resolve) {
    var done = false;
    var kept = function () {
      if (done) return;
      done = true;
      resolve(newestCache().then(function (cache) { return cache && cache.match('index.html'); })
        .then(function (hit) { return hit || fetch(request); }));
    };
    var timer = setTimeout(kept, NETWORK_WAIT_MS);
    fetch(request).then(function (response) {
      if (done) return;
      if (!response.ok) return kept();
      done = true;
      clearTimeout(timer);
      resolve(response);
    }, kept);
  });
}

// A file of one build: from that build's cache, else from the network. A file fetched for a build that
// is kept (a music track) is kept with it.
function fromBuild(name, request) {
  return caches.has(name).then(function (has) {
    if (!has) return fetch(request);
    return caches.open(name).then(function (cache) {
      return cache.match(request, { ignoreSearch: true }).then(function (hit) {
        if (hit) return hit;
        return fetch(request).then(function (response) {
          if (response.ok) {
            var key = new URL(request.url);
            key.search = '';
            cache.put(key.href, response.clone());
          }
          return response;
        });
      });
    });
  });
}

// A file asked for without a build (the manifest, an icon): the newest whole build's, else the network's.
function fromNewest(request) {
  return newestCache().then(function (cache) { return cache && cache.match(request, { ignoreSearch: true }); })
    .then(function (hit) { return hit || fetch(request); });
}

// The cache of the newest build that arrived whole, or null.
function newestCache() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf(PREFIX) === 0; }).map(function (n) {
      return caches.open(n).then(function (cache) {
        return cache.match(COMPLETE).then(function (mark) {
          return mark ? mark.text().then(function (t) { return { cache: cache, at: Number(t) || 0 }; }) : null;
        });
      });
    }));
  }).then(function (found) {
    var best = null;
    found.forEach(function (f) { if (f && (!best || f.at > best.at)) best = f; });
    return best ? best.cache : null;
  });
}
