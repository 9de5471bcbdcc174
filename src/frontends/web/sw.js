// The page's service worker: the game offline, one version at a time.
//
// tools/web/make-site.mjs fills in the build's content version and the files it keeps. On its first
// visit the page registers this worker once the game has drawn its first frame (so the worker's
// downloads do not slow the page's own). Installing fetches every file of this version into a cache of
// its own ("morvath-" + version); the files whose names carry the version cannot belong to another one,
// and the page itself is checked to name this version, so a deployment that happens while a worker
// installs makes that install fail instead of mixing two versions (the next visit tries again).
//
// Once active, the worker answers every request for those files from its cache, and anything else from
// the network. A new version of the site brings a new worker, which installs beside the running one and
// waits: the version in use keeps serving every page, reloads included, until no page of it is open, and
// the next start then runs the new version. Caches of other versions are removed when a worker takes
// over.
const VERSION = "{{VERSION}}";
const PRECACHE = {{PRECACHE}};
const CACHE = "morvath-" + VERSION;
const PAGE_MARK = 'name="morvath-version" content="' + VERSION + '"';

const scopeUrl = (path) => new URL(path, self.registration.scope).href;

async function fetchForCache(path) {
  // The page is revalidated with the server; the versioned files may come from the browser's cache.
  const response = await fetch(new Request(scopeUrl(path), { cache: path === "./" ? "no-cache" : "default" }));
  if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
  if (path === "./") {
    const text = await response.clone().text();
    if (!text.includes(PAGE_MARK)) throw new Error(`the page on the server is not version ${VERSION}`);
  }
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const responses = await Promise.all(PRECACHE.map(fetchForCache));
      const cache = await caches.open(CACHE);
      await Promise.all(responses.map((r, i) => cache.put(scopeUrl(PRECACHE[i]), r)));
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) if (name.startsWith("morvath-") && name !== CACHE) await caches.delete(name);
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page is asked for as "./" or "index.html", with or without a query.
  const path = url.origin + url.pathname;
  const key = path === scopeUrl("index.html") ? scopeUrl("./") : path;
  event.respondWith(
    (async () => {
      const cached = await (await caches.open(CACHE)).match(key);
      return cached || fetch(request);
    })(),
  );
});
