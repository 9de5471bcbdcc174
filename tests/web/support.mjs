// Shared by the browser tests: the built page served on a loopback port of its own, and Debian's
// Chromium driven through playwright-core (Playwright's own browser download is not used).
//
// The browser is the first of: $MORVATH_CHROMIUM, `chromium` or `chromium-browser` on PATH,
// /usr/bin/chromium. It runs headless with software WebGL 2 (SwiftShader), so no GPU or display is
// needed. The web build's folder is $MORVATH_WEB_DIR, else build-web/ of the checkout; the page is served
// from its site/ folder, as a deployment would serve it.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

import { startServer } from "../../tools/web/serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "../..");
export const webDir = process.env.MORVATH_WEB_DIR || path.join(repoRoot, "build-web");
export const siteDir = path.join(webDir, "site");

// playwright-core is installed under tools/web/ (tools/web/run-tests does it).
const require = createRequire(path.join(repoRoot, "tools/web/package.json"));
const { chromium } = require("playwright-core");

export function findChromium() {
  const candidates = [];
  if (process.env.MORVATH_CHROMIUM) candidates.push(process.env.MORVATH_CHROMIUM);
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of ["chromium", "chromium-browser"]) candidates.push(path.join(dir, name));
  candidates.push("/usr/bin/chromium");
  for (const c of candidates) {
    try {
      fs.accessSync(c, fs.constants.X_OK);
      return c;
    } catch {}
  }
  throw new Error("no Chromium found: install Debian's chromium (tools/setup/install-packages) or set MORVATH_CHROMIUM");
}

const launchOptions = (extraArgs = []) => ({
  executablePath: findChromium(),
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--autoplay-policy=user-gesture-required", ...extraArgs],
});

// A phone held upright: 390 × 844 CSS pixels at a pixel ratio of 3 (the page caps it at 2).
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The site on a loopback port of its own (setDir swaps the folder it serves, as a deployment would).
export async function serve(dir = siteDir) {
  if (!fs.existsSync(path.join(dir, "index.html")))
    throw new Error(`${dir}/index.html is missing: build the web preset first (tools/web/run-tests does)`);
  return startServer({ dir, host: "127.0.0.1", port: 0 });
}

// `extraArgs`: more Chromium switches (a host name mapped to the loopback, say).
export const launch = (extraArgs = []) => chromium.launch(launchOptions(extraArgs));

// A browser keeping its profile (localStorage, the service worker and its caches) in `dir`, as a real
// browser restarted later would.
export const launchWithProfile = (dir, contextOptions = phone) =>
  chromium.launchPersistentContext(dir, { ...launchOptions(), ...contextOptions });

// The version of each part of the running page (the page, the script, the module, the data package).
export const versions = (page) => page.evaluate(() => window.morvath.versions());

// Waits until the page's service worker has taken over (installed with every file of its version, then
// activated); answers its state.
export const workerReady = (page) =>
  page.evaluate(async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    if (worker.state !== "activated")
      await new Promise((resolve) => worker.addEventListener("statechange", () => worker.state === "activated" && resolve()));
    return worker.state;
  });

export const temporaryProfile = () => fs.mkdtempSync(path.join(os.tmpdir(), "morvath-browser-"));

// Opens the game and waits until its first frame is drawn and the test hook answers.
export async function openGame(page, url) {
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.morvath && window.morvath.ready && window.morvathFirstFrameMs !== undefined, null, {
    timeout: 30000,
  });
  return problems;
}

// The hook's answer to one driver line, and print as an object.
export const command = (page, line) => page.evaluate((l) => window.morvath.command(l), line);
export async function state(page) {
  return JSON.parse(await command(page, "print"));
}

// Distinct colours in a screenshot of the canvas (decoded by the page itself, so no image library).
export async function distinctColours(page) {
  const png = (await page.locator("#canvas").screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
}

// A real swipe: touch events from the browser's input pipeline, not the hook.
export async function touchSwipe(page, from, to, steps = 6) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(16);
    const t = i / steps;
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }),
    });
  }
  await page.waitForTimeout(16);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Appends a figure to the report tools/web/run-tests prints ($MORVATH_WEB_REPORT, JSON lines).
export function report(name, value) {
  if (!process.env.MORVATH_WEB_REPORT) return;
  fs.appendFileSync(process.env.MORVATH_WEB_REPORT, JSON.stringify({ name, value }) + "\n");
}

// Polls `check` until it answers something truthy. The default wait is long because a 2-core CI machine
// running software WebGL in two tabs can take over 10 s to deliver a storage event; a passing wait
// returns as soon as its check holds, so the length costs nothing.
export async function waitFor(check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}
