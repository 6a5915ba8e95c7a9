// The site's service worker: from the first visit on it keeps every file of
// the site and serves them from there, so the games load and play offline.
// A new build of the site is a new version, which replaces the kept files.
var version = '@SITE_VERSION@';
var files = [@SITE_FILES@
];
// Each copy of the site (its folder on the host) keeps its own files.
var prefix = 'pc-console-games ' + self.registration.scope + ' ';
var kept = prefix + version;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kept).then(function (cache) {
    // Past the browser's HTTP cache, which may still hold an older build's files.
    return cache.addAll(files.map(function (name) { return new Request(name, {cache: 'reload'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(prefix) === 0 && name !== kept;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || request.url.indexOf(self.registration.scope) !== 0) return;
  // The site's folder itself is its list of games.
  var path = request.url.slice(self.registration.scope.length).split(/[?#]/)[0];
  var key = path === '' ? 'index.html' : request;
  event.respondWith(caches.open(kept).then(function (cache) {
    return cache.match(key, {ignoreSearch: true}).then(function (hit) { return hit || fetch(request); });
  }));
});
