// Keeps the site for use offline: every file is stored at the first visit, each request is
// answered from the network when there is one (and stored again) and from the store when not.
const STORE = 'zendrel-1';
const SITE = [
  './', 'index.html', 'manifest.webmanifest', 'icons/zendrel.svg', 'icons/zendrel-192.png',
  'icons/zendrel-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE)
    .then((store) => store.addAll(SITE))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const store = await caches.open(STORE);
    try {
      const response = await fetch(event.request);
      if (response.ok) await store.put(event.request, response.clone());
      return response;
    } catch (offline) {
      const stored = await store.match(event.request, { ignoreSearch: true });
      if (stored) return stored;
      throw offline;
    }
  })());
});
