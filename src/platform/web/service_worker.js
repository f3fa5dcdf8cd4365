// Keeps the site in the browser so that the editor starts without a
// network after one visit. The network comes first while there is one, so
// a new build is seen at once; the kept copy answers only when it fails.
const CACHE = 'tonquirl-site';
const SITE = ['./', 'index.html', 'index.js', 'index.wasm', 'audio_worklet.js', 'manifest.webmanifest',
              'favicon.ico', 'icons/tonquirl-48.png', 'icons/tonquirl-192.png', 'icons/tonquirl-512.png',
              'icons/tonquirl.svg', 'speex-resampler-nonsimd.js', 'speex-resampler-nonsimd.wasm'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
