// The service worker: every file of the build cached at install, served from
// the cache first, so the page works offline once it has been opened.
declare const ORBITULA_FILES: string[];
declare const ORBITULA_CACHE: string;
const sw = self as unknown as ServiceWorkerGlobalScope;

sw.addEventListener('install', (event) => {
    event.waitUntil(caches.open(ORBITULA_CACHE).then((cache) => cache.addAll(ORBITULA_FILES)).then(() => sw.skipWaiting()));
});

sw.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) if (name !== ORBITULA_CACHE) await caches.delete(name);
        await sw.clients.claim();
    })());
});

sw.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    event.respondWith((async () => {
        const cache = await caches.open(ORBITULA_CACHE);
        // The address's fragment never reaches here; a query is ignored so ?x=y still finds the page.
        const hit = await cache.match(event.request, { ignoreSearch: true });
        return hit ?? fetch(event.request);
    })());
});
