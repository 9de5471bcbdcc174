// The page as an installable app in Debian's Chromium: its manifest and icons, offline play from the
// service worker's cache, one version at a time across a deployment, the loading screen's progress, and
// the plain-http page from another machine, which plays without any of it and says so once.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { makeSite } from "../../tools/web/make-site.mjs";
import {
  serve,
  launch,
  launchWithProfile,
  temporaryProfile,
  phone,
  openGame,
  command,
  state,
  versions,
  workerReady,
  webDir,
  waitFor,
} from "./support.mjs";

const WIN_LEVEL_1 = ["level 1", "press Level Description OK", "swipe up", "settle", "swipe right", "settle", "wait 2"];

let server, url, setDir, browser;
before(async () => {
  ({ server, url, setDir } = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const allOf = (v, version) => v.page === version && v.script === version && v.module === version && v.data === version;

test("the manifest has no errors, names the game and its icons, and a real profile may install the page", async () => {
  const profile = temporaryProfile();
  const context = await launchWithProfile(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    await openGame(page, url);
    assert.equal(await workerReady(page), "activated");
    const cdp = await context.newCDPSession(page);
    const report = await cdp.send("Page.getAppManifest");
    assert.deepEqual(report.errors, []);
    const manifest = JSON.parse(report.data);
    assert.equal(manifest.name, "Morvath's Maze");
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, "a short name that fits under an icon");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, undefined, "no orientation lock: portrait and landscape both play");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
    // The icons: PNGs of the sizes they claim, a maskable one among them, and the page's own links.
    const pngSize = async (href) => {
      const r = await page.request.get(new URL(href, url).href);
      assert.equal(r.status(), 200, href);
      const b = await r.body();
      assert.equal(b.subarray(1, 4).toString(), "PNG", href);
      return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`;
    };
    for (const icon of manifest.icons) assert.equal(await pngSize(icon.src), icon.sizes, icon.src);
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ["192x192", "192x192", "512x512"]);
    assert.ok(manifest.icons.some((i) => i.purpose === "maskable"));
    const links = await page.evaluate(() => ({
      icon: document.querySelector('link[rel="icon"]').getAttribute("href"),
      apple: document.querySelector('link[rel="apple-touch-icon"]').getAttribute("href"),
    }));
    assert.equal(await pngSize(links.icon), "32x32");
    assert.equal(await pngSize(links.apple), "180x180");
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test("after one visit the game starts offline and a level can be won", async () => {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await openGame(page, url);
    assert.equal(await workerReady(page), "activated");
    await context.setOffline(true);
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    await page.reload();
    await page.waitForFunction(() => window.morvath && window.morvath.ready && window.morvathFirstFrameMs !== undefined, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the worker served the page");
    for (const line of WIN_LEVEL_1) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
    assert.equal((await state(page)).prefs.LevelsUnlocked, 2);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a new version is taken at the next start, never mixed with the one running", async () => {
  const first = JSON.parse(fs.readFileSync(path.join(webDir, "site/version.json"), "utf8")).version;
  const secondDir = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-site-"));
  const { version: second } = makeSite({ build: webDir, out: secondDir, salt: "a second deployment", compress: false });
  assert.notEqual(second, first);
  const profile = temporaryProfile();
  try {
    let context = await launchWithProfile(profile);
    let page = context.pages()[0] || (await context.newPage());
    await openGame(page, url);
    await workerReady(page);
    assert.ok(allOf(await versions(page), first));

    // The deployment: the server now has only the second version's files.
    setDir(secondDir);
    for (let reload = 0; reload < 2; ++reload) {
      await page.reload();
      await page.waitForFunction(() => window.morvath && window.morvath.ready, null, { timeout: 30000 });
      const v = await versions(page);
      assert.ok(allOf(v, first), `reload ${reload + 1} runs the version in use, all of it: ${JSON.stringify(v)}`);
    }
    // Meanwhile the second version's worker has installed beside it and waits.
    await waitFor(
      () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting),
      "the new version's worker to install",
    );
    await context.close();

    // The next start runs the second version, all of it, and keeps only its cache.
    context = await launchWithProfile(profile);
    page = context.pages()[0] || (await context.newPage());
    let seen;
    for (let start = 0; start < 3; ++start) {
      await openGame(page, url);
      seen = await versions(page);
      assert.ok(allOf(seen, first) || allOf(seen, second), `one version at a time: ${JSON.stringify(seen)}`);
      if (seen.page === second) break;
      await page.goto("about:blank");
    }
    assert.equal(seen.page, second);
    await waitFor(
      async () => JSON.stringify(await page.evaluate(() => caches.keys())) === JSON.stringify([`morvath-${second}`]),
      "the old version's cache to go",
    );
    await context.close();
  } finally {
    setDir(path.join(webDir, "site"));
    fs.rmSync(secondDir, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test("the loading screen counts every byte up to the start, in the game's look", async () => {
  const context = await browser.newContext(phone);
  try {
    // Every change of the bar and its text, as it happens.
    await context.addInitScript(() => {
      window.loadingForTest = [];
      document.addEventListener("DOMContentLoaded", () => {
        const fill = document.getElementById("fill"), status = document.getElementById("status");
        const note = () => window.loadingForTest.push({ width: parseFloat(fill.style.width) || 0, text: status.textContent });
        new MutationObserver(note).observe(fill, { attributes: true });
        new MutationObserver(note).observe(status, { childList: true, characterData: true, subtree: true });
      });
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
    await openGame(page, url);
    const seen = await page.evaluate(() => window.loadingForTest);
    const widths = seen.map((s) => s.width);
    assert.ok(widths.every((w, i) => i === 0 || w >= widths[i - 1]), `the bar only grows: ${widths.join(" ")}`);
    assert.ok(new Set(widths.filter((w) => w > 0 && w < 100)).size >= 5, `it moves through the download: ${widths.join(" ")}`);
    assert.equal(widths.at(-1), 100, "every byte of the script, the module and the data counted");
    assert.equal(seen.at(-1).text, "STARTING");
    assert.ok(seen.some((s) => /^LOADING \d+ %$/.test(s.text)));
    assert.equal(await page.evaluate(() => document.getElementById("loading").hidden), true, "gone with the first frame");
    const look = await page.evaluate(() => {
      const css = (id, p) => getComputedStyle(document.getElementById(id))[p];
      return { screen: css("loading", "backgroundColor"), fill: css("fill", "backgroundColor") };
    });
    // The game's loading cover and its button orange.
    assert.deepEqual(look, { screen: "rgb(13, 10, 20)", fill: "rgb(197, 74, 10)" });
  } finally {
    await context.close();
  }
});

test("served compressed, the download is the brotli copy and carries an ETag", async () => {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    const responses = [];
    page.on("response", (r) => responses.push(r));
    await openGame(page, url);
    const wasm = responses.find((r) => /\/morvath\.[0-9a-f]{12}\.wasm$/.test(r.url()));
    assert.ok(wasm, "the module was fetched");
    const h = await wasm.allHeaders();
    assert.equal(h["content-encoding"], "br");
    assert.match(h["etag"], /^"[A-Za-z0-9_-]+"$/);
    assert.match(h["cache-control"], /immutable/);
    const index = responses.find((r) => r.url() === url);
    assert.equal((await index.allHeaders())["cache-control"], "no-cache");
  } finally {
    await context.close();
  }
});

test("on plain http from another machine the page plays without a worker and says so once", async () => {
  // Any name but localhost is "another machine" to the browser: plain http there is not a secure context.
  const away = await launch(["--host-resolver-rules=MAP morvath.test 127.0.0.1"]);
  try {
    const context = await away.newContext(phone);
    const page = await context.newPage();
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await openGame(page, `http://morvath.test:${new URL(url).port}/`);
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    assert.equal(await page.evaluate(() => "serviceWorker" in navigator), false);
    for (const line of WIN_LEVEL_1) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
    assert.equal((await state(page)).prefs.LevelsUnlocked, 2);
    await page.waitForTimeout(300);
    const said = lines.filter((l) => /not a secure context/.test(l));
    assert.equal(said.length, 1, said.join("\n"));
    assert.match(said[0], /without offline play and installing/);
  } finally {
    await away.close();
  }
});
