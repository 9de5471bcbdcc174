// The browser build in Debian's Chromium: it draws, a real touch swipe moves the hero, level 1 can be
// won, progress outlives the browser, two tabs never undo each other's unlocks, the hidden tab is the
// game's pause (its countdown stopped, the pause screen waiting), a phone's notch and home bar cover no
// button, a bad driver line through the test hook is reported, and the page behaves as a page: links in
// new tabs, no EXIT, RATE US and SHARE on the web, notices for a touch player, the console's levels.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";

import { serve, launch, launchWithProfile, temporaryProfile, phone, openGame, command, state, distinctColours, touchSwipe, report, waitFor } from "./support.mjs";

const PREFS_ITEM = "morvaths-maze/preferences.json";
const WIN_LEVEL_1 = ["level 1", "press Level Description OK", "swipe up", "settle", "swipe right", "settle", "wait 2"];
// Level 1 won the long way: up, back down, up again and right (4 swipes, 2 stars).
const WIN_LEVEL_1_IN_4 = ["level 1", "press Level Description OK", "swipe up", "settle", "swipe down", "settle", "swipe up", "settle", "swipe right", "settle", "wait 2"];

let server, url, browser;
before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function freshPage(options = phone) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const problems = await openGame(page, url);
  return { context, page, problems };
}

const storedPrefs = (page) => page.evaluate((key) => JSON.parse(window.localStorage.getItem(key) || "{}"), PREFS_ITEM);

test("the first frame is drawn and the canvas fills the window at the capped pixel ratio", async () => {
  const { context, page, problems } = await freshPage();
  const firstFrameMs = await page.evaluate(() => window.morvathFirstFrameMs);
  report("first frame (ms after navigation, headless Chromium, loopback)", Math.round(firstFrameMs));
  await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
  await page.waitForTimeout(300);
  // A blank or single-colour canvas has one or two colours; the menu has its title, buttons and locks.
  assert.ok((await distinctColours(page)) > 20, "the canvas shows the menu");
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  // 390 × 844 CSS pixels at a device ratio of 3, capped at 2.
  assert.deepEqual(size, { w: 780, h: 1688, cssW: 390, cssH: 844 });
  assert.deepEqual(problems, []);
  await context.close();
});

test("a real touch swipe moves the hero", async () => {
  const { context, page } = await freshPage();
  assert.equal(await command(page, "level 1"), "");
  await command(page, "press Level Description OK");
  const before = await state(page);
  assert.deepEqual(before.player.cell, [0, 0]);
  // Upwards across the middle of the screen, in CSS pixels.
  await touchSwipe(page, { x: 195, y: 560 }, { x: 195, y: 330 });
  const moved = await waitFor(async () => {
    const s = await state(page);
    return s.player.cell[1] !== 0 ? s : null;
  }, "the hero to slide after the swipe");
  assert.equal(moved.player.cell[0], 0, "an upward swipe slides the hero straight forward");
  assert.equal(moved.constants.PLAYER_MOVES, before.constants.PLAYER_MOVES - 1, "the swipe cost one move");
  await context.close();
});

test("level 1 is won in the page and the next level is unlocked", async () => {
  const { context, page } = await freshPage();
  for (const line of WIN_LEVEL_1) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  const s = await state(page);
  assert.equal(s.prefs.LevelsUnlocked, 2);
  assert.equal((await storedPrefs(page)).LevelsUnlocked, 2, "written through to localStorage at once");
  await context.close();
});

test("progress survives a browser restart", async () => {
  const profile = temporaryProfile();
  try {
    let context = await launchWithProfile(profile);
    let page = context.pages()[0] || (await context.newPage());
    await openGame(page, url);
    for (const line of WIN_LEVEL_1) await command(page, line);
    assert.equal((await state(page)).prefs.LevelsUnlocked, 2);
    await context.close();

    context = await launchWithProfile(profile);
    page = context.pages()[0] || (await context.newPage());
    await openGame(page, url);
    const s = await state(page);
    assert.equal(s.prefs.LevelsUnlocked, 2);
    assert.equal(s.prefs.SwipeTutorial, 1, "the level-1 tutorial is remembered as done");
    await context.close();
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test("two tabs never undo each other's unlocks; the newer sound switch wins", async () => {
  const context = await browser.newContext(phone);
  const a = await context.newPage();
  await openGame(a, url);
  const b = await context.newPage();
  await openGame(b, url);
  // Tab A was opened before tab B wins level 1, so it starts out believing only level 1 is open.
  assert.equal((await state(a)).prefs.LevelsUnlocked, 1);
  for (const line of WIN_LEVEL_1) await command(b, line);
  // A changes a setting (a write of its whole map) before or after hearing of B's unlock.
  await command(a, "pref set SoundStatus 0");
  assert.equal((await storedPrefs(a)).LevelsUnlocked, 2, "tab A's write kept tab B's unlock");
  await waitFor(async () => (await state(a)).prefs.LevelsUnlocked === 2, "tab A to take in tab B's unlock");
  await waitFor(async () => (await state(b)).prefs.SoundStatus === 0, "tab B to take in tab A's sound switch");
  assert.equal((await storedPrefs(b)).SoundStatus, 0);
  await context.close();
});

test("a switch turned off stays off after a reload, and a better best replaces a worse one", async () => {
  const { context, page } = await freshPage();
  for (const line of ["pref set DeadEndWarning 0", "pref set AimPreview 0", "pref set SoundStatus 0"])
    assert.equal(await command(page, line), "", line);
  for (const line of WIN_LEVEL_1_IN_4) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  assert.deepEqual((await state(page)).levelResults["1"], { best: 4, stars: 2 });
  for (const line of WIN_LEVEL_1) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  await page.reload();
  await openGame(page, url);
  const s = await state(page);
  assert.equal(s.prefs.DeadEndWarning, 0, "the dead-end notice stays off");
  assert.equal(s.prefs.AimPreview, 0, "the aiming preview stays off");
  assert.equal(s.prefs.SoundStatus, 0);
  assert.deepEqual(s.levelResults["1"], { best: 2, stars: 3 }, "the better result is kept");
  const stored = await storedPrefs(page);
  assert.equal(stored.LevelBest_1, 2);
  assert.equal(stored.DeadEndWarning, 0);
  // Turned back on, it stays on too: the newer setting wins, not the larger value.
  await command(page, "pref set DeadEndWarning 1");
  await page.reload();
  await openGame(page, url);
  assert.equal((await state(page)).prefs.DeadEndWarning, 1);
  await context.close();
});

test("two tabs: a switch one tab turns off is not turned back on by the other's older copy", async () => {
  const context = await browser.newContext(phone);
  const a = await context.newPage();
  await openGame(a, url);
  const b = await context.newPage();
  await openGame(b, url);
  await command(a, "pref set AimPreview 0");
  await waitFor(async () => (await state(b)).prefs.AimPreview === 0, "tab B to take in tab A's setting");
  // B wins a level (a write of its whole map); A's setting and B's unlock both stay.
  for (const line of WIN_LEVEL_1) await command(b, line);
  await command(a, "pref set LevelsUnlocked 1");
  const stored = await storedPrefs(a);
  assert.equal(stored.AimPreview, 0);
  assert.equal(stored.LevelsUnlocked, 2, "an unlock is never lowered, not even by a tab asked to");
  await waitFor(async () => (await state(a)).prefs.LevelsUnlocked === 2, "tab A to keep tab B's unlock");
  await context.close();
});

test("a save the browser refuses (storage full or switched off) is shown on screen and the game plays on", async () => {
  const cases = [
    {
      what: "full",
      // Every write is refused as a full quota refuses it.
      init: () => {
        Storage.prototype.setItem = function () {
          throw new DOMException("the quota has been exceeded", "QuotaExceededError");
        };
      },
      words: "the browser's storage for this site is full",
    },
    {
      what: "switched off",
      // As a browser with site data blocked: touching localStorage at all throws.
      init: () => {
        Object.defineProperty(window, "localStorage", { configurable: true, get: () => { throw new DOMException("denied", "SecurityError"); } });
      },
      words: "this browser does not let the page keep anything",
    },
  ];
  for (const c of cases) {
    const context = await browser.newContext(phone);
    await context.addInitScript(c.init);
    const page = await context.newPage();
    const problems = await openGame(page, url);
    // The first save of the visit fails: the banner says so at the next frame.
    assert.equal(await command(page, "pref set SoundStatus 0"), "");
    await command(page, "frames 1");
    const s = await state(page);
    const notice = s.ui.find((u) => u.name === "Save Notice Text");
    assert.ok(notice, `${c.what}: the notice is on screen`);
    assert.equal(notice.text, `Your progress could not be saved: ${c.words}.\nYou can play on: the game tries again with the next change.`);
    // And the game plays on, keeping what is won for the visit.
    for (const line of WIN_LEVEL_1) assert.doesNotMatch(await command(page, line), /^line \d+:/, `${c.what}: ${line}`);
    assert.equal((await state(page)).prefs.LevelsUnlocked, 2, `${c.what}: the win is kept for the visit`);
    assert.deepEqual(problems, [], `${c.what}: nothing thrown`);
    await context.close();
  }
});

test("a damaged stored copy is kept aside and the game starts from the defaults", async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript((key) => {
    if (!sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem(key, '{"LevelsUnlocked": 7,');
    }
  }, PREFS_ITEM);
  const page = await context.newPage();
  await openGame(page, url);
  assert.equal((await state(page)).prefs.LevelsUnlocked, 1);
  const kept = await page.evaluate((key) => {
    const out = [];
    for (let i = 0; i < localStorage.length; ++i) if (localStorage.key(i).startsWith(key + ".corrupt-")) out.push(localStorage.getItem(localStorage.key(i)));
    return out;
  }, PREFS_ITEM);
  assert.deepEqual(kept, ['{"LevelsUnlocked": 7,']);
  await context.close();
});

// The tab hidden and shown again, as the browser reports it.
async function setTabHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("hiding the tab is the game's pause: reminders are scheduled and stored", async () => {
  const { context, page } = await freshPage();
  await setTabHidden(page, true);
  const s = await state(page);
  const pending = JSON.stringify(s.reminders);
  assert.match(pending, /Its time to escape!/);
  const stored = await page.evaluate(() => localStorage.getItem("morvaths-maze/notifications.json") || "");
  assert.match(stored, /Its time to escape!/, "the reminders outlive the tab");
  await context.close();
});

test("hiding the tab in a level stops its countdown, and the pause screen is there on return", async () => {
  const { context, page } = await freshPage();
  for (const line of ["level 3", "swipe up", "settle", "wait 3"]) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  const before = await state(page);
  assert.equal(before.timer.started, true);
  assert.equal(before.timeScale, 3);
  await setTabHidden(page, true);
  const away = await state(page);
  assert.equal(away.timeScale, 0);
  assert.ok(away.ui.some((u) => u.name === "Pause Screen"));
  // The page keeps drawing here (the test only tells it the tab is hidden): a second of frames, and the
  // countdown has not moved.
  await page.waitForTimeout(1000);
  await setTabHidden(page, false);
  const back = await state(page);
  assert.equal(back.timer.text, away.timer.text);
  assert.ok(back.ui.some((u) => u.name === "Pause Screen"), "the pause screen waits for the player");
  assert.equal(back.timeScale, 0);
  assert.equal(await command(page, "press Pause Resume"), "");
  assert.equal((await state(page)).timeScale, 3);
  await context.close();
});

test("the log reaches the console at its level: information at the verbose level, no warnings at a start and a swipe", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push({ type: m.type(), text: m.text() }));
  await openGame(page, url);
  assert.equal(await command(page, "level 1"), "");
  await command(page, "press Level Description OK");
  await touchSwipe(page, { x: 195, y: 560 }, { x: 195, y: 330 });
  await waitFor(async () => (await state(page)).player.cell[1] !== 0, "the swipe");
  await command(page, "frames 10");
  const of = (text) => lines.filter((l) => l.text === text).map((l) => l.type);
  assert.deepEqual(of("AX >> Initialize Tapdaq"), ["debug"], "an information line, word for word");
  assert.deepEqual(of("Touch >> forward swipe"), ["debug"]);
  assert.deepEqual(lines.filter((l) => l.type === "warning" || l.type === "error"), []);
  await context.close();
});

test("on a phone the dead-end notice points at the buttons, not at a key", async () => {
  const { context, page } = await freshPage();
  assert.equal(await command(page, "level 4"), "");
  // Right, left, right, left with real touches: two moves left, and no win with them.
  const middle = { x: 195, y: 470 };
  for (const dx of [140, -140, 140, -140]) {
    const movesBefore = (await state(page)).constants.PLAYER_MOVES;
    await touchSwipe(page, middle, { x: middle.x + dx, y: middle.y });
    await waitFor(async () => (await state(page)).constants.PLAYER_MOVES === movesBefore - 1, "the swipe to count");
    // The rest of the turn, and the half second before the next finger is read, run at once.
    assert.doesNotMatch(await command(page, "settle"), /^line \d+:/);
    await command(page, "wait 0.6");
  }
  const s = await state(page);
  assert.equal(s.constants.PLAYER_MOVES, 2);
  const notice = s.ui.find((u) => u.name === "Dead End Text");
  assert.ok(notice, "the dead-end notice is showing");
  assert.equal(notice.text, "No win is left with these moves. Restart the level: pause (II), then RESTART.");
  await context.close();
});

// The centre, in CSS pixels, of the leftmost block of the buttons' indigo face in the top left quarter of
// a screenshot (decoded by the page itself, so no image library).
async function leftmostButtonInTopLeft(page, ratio) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(
    async ([data, r]) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const w = Math.floor(img.width / 2), h = Math.floor(img.height / 2);
      const c = document.createElement("canvas");
      c.width = w;
      c.height = h;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, w, h).data;
      // The secondary face, #3B4D8F: a blue well above its red and green.
      const face = (x, y) => {
        const i = 4 * (y * w + x);
        return px[i] > 40 && px[i] < 90 && px[i + 1] > 55 && px[i + 1] < 105 && px[i + 2] > 115 && px[i + 2] < 175;
      };
      let minX = w;
      for (let y = 0; y < h; ++y) for (let x = 0; x < minX; ++x) if (face(x, y)) minX = x;
      if (minX === w) return null;
      let minY = h, maxY = -1;
      for (let y = 0; y < h; ++y) if (face(minX + 2, y)) (minY = Math.min(minY, y)), (maxY = y);
      const cy = Math.round((minY + maxY) / 2);
      let maxX = minX;
      while (maxX + 1 < w && face(maxX + 1, cy)) ++maxX;
      return { x: (minX + maxX) / 2 / r, y: cy / r };
    },
    [png, ratio],
  );
}

test("on a phone with a notch and a home bar the canvas keeps out of their way, and a tap lands on what it shows", async () => {
  // An upright phone turned on its side: the camera housing on the left, the home bar at the bottom.
  const context = await browser.newContext({ ...phone, viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 47, right: 47, top: 0, bottom: 21 } });
  await openGame(page, url);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height };
  });
  assert.deepEqual(canvas, { left: 47, top: 0, width: 750, height: 369, w: 1500, h: 738 });
  for (const line of ["level 1", "press Level Description OK", "frames 30"]) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  // The pause button, the first button from the left at the top: tapped where the screenshot shows it.
  const pause = await leftmostButtonInTopLeft(page, phone.deviceScaleFactor);
  assert.ok(pause && pause.x > 47, `the pause button is drawn clear of the camera housing (${JSON.stringify(pause)})`);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await touch("touchStart", [{ x: pause.x, y: pause.y, id: 1 }]);
  await page.waitForTimeout(50);
  await touch("touchEnd", []);
  await waitFor(async () => (await state(page)).ui.some((u) => u.name === "Pause Screen"), "the tap to open the pause screen");
  await context.close();
});

test("a bad driver line through the hook is reported and the game runs on", async () => {
  const { context, page } = await freshPage();
  const cases = [
    ["dance", /^line \d+: unknown command "dance"$/],
    ["frames lots", /^line \d+: .*"lots"/],
    ["swipe sideways", /^line \d+: /],
  ];
  for (const [line, expected] of cases) assert.match(await command(page, line), expected, line);
  assert.equal((await state(page)).scene.length > 0, true, "print still answers");
  await context.close();
});

// Records what the page opens instead of opening it.
async function recordOpened(page) {
  await page.evaluate(() => {
    window.openedForTest = [];
    window.open = (url, target, features) => {
      window.openedForTest.push({ url, target, features });
      return null;
    };
  });
}

test("links open in a new tab; the privacy page ships beside the game; RATE US offers the web address", async () => {
  const { context, page } = await freshPage();
  await recordOpened(page);
  await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
  for (const line of ["press Settings Button", "press Privacy Button"]) assert.equal(await command(page, line), "", line);
  let opened = await page.evaluate(() => window.openedForTest);
  assert.equal(opened.length, 1);
  assert.equal(opened[0].url, new URL("privacy.html", url).href, "linked relatively to the page");
  assert.equal(opened[0].target, "_blank");
  assert.match(opened[0].features, /noopener/);
  const privacy = await page.request.get(opened[0].url);
  assert.equal(privacy.status(), 200);
  assert.match(await privacy.text(), /Privacy policy/);
  assert.equal((await state(page)).constants.PRIVACY_POLICY_LINK, opened[0].url);
  // No App Store id is set in the shipped page: there is no store page to rate the game on, so RATE US
  // opens the game's own address.
  assert.equal(await command(page, "press Rate Button"), "");
  opened = await page.evaluate(() => window.openedForTest);
  assert.equal(opened.at(-1).url, new URL("./", url).href);
  await context.close();
});

test("the settings offer no EXIT in the page (a page cannot close its tab), and BACK is where it was", async () => {
  const { context, page } = await freshPage();
  await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
  assert.equal(await command(page, "press Settings Button"), "");
  const names = (await state(page)).ui.map((u) => u.name);
  assert.ok(names.includes("Settings Close") && names.includes("Rate Button"), names.join(", "));
  assert.ok(!names.includes("Exit Button"), "no EXIT");
  assert.match(await command(page, "press Exit Button"), /^line \d+: /);
  await context.close();
});

test("SHARE uses the browser's share sheet where there is one", async () => {
  for (const outcome of ["shared", "cancelled"]) {
    const { context, page } = await freshPage();
    await page.evaluate((o) => {
      window.sharedForTest = [];
      navigator.share = (data) => {
        window.sharedForTest.push(data);
        return o === "shared" ? Promise.resolve() : Promise.reject(new DOMException("closed", "AbortError"));
      };
    }, outcome);
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
    assert.equal(await command(page, "press Share Button"), "");
    const shared = await waitFor(() => page.evaluate(() => window.sharedForTest[0]), "the share sheet");
    assert.deepEqual(shared, { title: "Morvath's Mobile app", text: "Play the app on IOS/Android", url: new URL("./", url).href });
    const s = await state(page);
    assert.equal(s.social.dialog, "none", "no simulated dialog besides the sheet");
    assert.equal(await page.evaluate(() => document.getElementById("toast").hidden), true, "nothing copied, nothing said");
    await command(page, "frames 3");
    assert.equal(lines.some((l) => l.includes("Shareable Link Erroer")), outcome === "cancelled", outcome);
    await context.close();
  }
});

test("where there is no share sheet SHARE copies the link and says \"Link copied\"", async () => {
  const { context, page } = await freshPage();
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: new URL(url).origin });
  assert.equal(await page.evaluate(() => typeof navigator.share), "undefined", "headless Chromium on Linux has no sheet");
  await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
  assert.equal(await command(page, "press Share Button"), "");
  await waitFor(() => page.evaluate(() => !document.getElementById("toast").hidden), "the notice");
  assert.equal(await page.evaluate(() => document.getElementById("toast").textContent), "Link copied");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), new URL("./", url).href);
  assert.equal((await state(page)).social.dialog, "none");
  await context.close();
});

test("due reminders are shown through the Notification API where the player allowed it, else listed", async () => {
  // Loopback pages are secure contexts; the permission is given or refused per case.
  for (const permission of ["granted", "denied"]) {
    const { context, page } = await freshPage();
    await page.evaluate((p) => {
      window.shownForTest = [];
      const Recording = function (title, options) {
        window.shownForTest.push({ title, body: options.body });
      };
      Recording.permission = p;
      Recording.requestPermission = () => Promise.resolve(p);
      window.Notification = Recording;
    }, permission);
    const logged = [];
    page.on("console", (m) => logged.push(m.text()));
    for (const line of ["app pause", "app clock 90000", "frames 3"]) assert.doesNotMatch(await command(page, line), /^line /, line);
    const shown = await page.evaluate(() => window.shownForTest);
    if (permission === "granted") {
      assert.deepEqual(shown, [{ title: "Morvath's Maze", body: "Its time to escape!" }]);
    } else {
      assert.deepEqual(shown, []);
      assert.ok(logged.some((l) => l.includes("Its time to escape!")), "listed in the log instead");
    }
    await context.close();
  }
});

test("sound starts with the first key or touch, not before", async () => {
  for (const gesture of ["key", "touch"]) {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      window.audioContextsForTest = 0;
      for (const name of ["AudioContext", "webkitAudioContext"]) {
        const Original = window[name];
        if (!Original) continue;
        window[name] = class extends Original {
          constructor(...args) {
            super(...args);
            window.audioContextsForTest++;
          }
        };
      }
    });
    const page = await context.newPage();
    await openGame(page, url);
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.audioContextsForTest), 0, "no sound device before the player does anything");
    if (gesture === "key") await page.keyboard.press("ArrowUp");
    else await page.touchscreen.tap(195, 700);
    await waitFor(async () => (await page.evaluate(() => window.audioContextsForTest)) === 1, `the sound device after the first ${gesture}`);
    await context.close();
  }
});
