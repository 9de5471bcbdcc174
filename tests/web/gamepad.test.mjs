// A gamepad in the browser plays the game as the desktop pad does, and the desktop's keys work in the page.
//
// The pad is a stand-in for the browser's Gamepad API: an init script replaces navigator.getGamepads with
// one fake "standard" pad whose buttons and axes the test sets, and announces it with a
// "gamepadconnected" event, as the browser does when a player first presses a button. Everything after
// that is the page's own: its poll before each animation frame, engine::Gamepad's mapping, the game.
// Level 4 starts with "right": the hero runs from [0, 0] to [2, 0].
import { test, before, after } from "node:test";
import assert from "node:assert/strict";

import { serve, launch, openGame, command, state, waitFor } from "./support.mjs";

// The standard mapping's buttons.
const A = 0, B = 1, UP = 12, DOWN = 13, RIGHT = 15;

let server, url, browser;
before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Runs in the page before its own scripts: the fake pad, reached as window.testPad.
function installFakePad() {
  const pad = {
    id: "Test Pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)",
    index: 0,
    connected: false,
    mapping: "standard",
    timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let slots = [null, null, null, null];
  Object.defineProperty(Navigator.prototype, "getGamepads", { configurable: true, value: () => slots });
  const announce = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, "gamepad", { value: pad });
    window.dispatchEvent(event);
  };
  window.testPad = {
    connect(mapping) {
      pad.mapping = mapping;
      pad.connected = true;
      slots = [pad, null, null, null];
      announce("gamepadconnected");
    },
    disconnect() {
      pad.connected = false;
      slots = [null, null, null, null];
      announce("gamepaddisconnected");
    },
    button(i, down) {
      pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp++;
    },
    stick(x, y) {
      pad.axes[0] = x;
      pad.axes[1] = y;
      pad.timestamp++;
    },
  };
}

// A small window: software WebGL draws its frames quicker than a phone-sized canvas, and these tests
// wait for many frames.
const smallWindow = { viewport: { width: 360, height: 640 } };

// A page on level 4 with the fake pad connected; `log` collects the page's console lines.
async function padPage({ mapping = "standard", level = "level 4" } = {}) {
  const context = await browser.newContext(smallWindow);
  await context.addInitScript(installFakePad);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  const problems = await openGame(page, url);
  if (level) assert.equal(await command(page, level), "");
  await page.evaluate((m) => window.testPad.connect(m), mapping);
  return { context, page, log, problems };
}

// Waits for `n` of the page's animation frames, so the game has polled the pad in between.
const frames = (page, n = 3) =>
  page.evaluate(
    (count) =>
      new Promise((done) => {
        const step = () => (--count <= 0 ? done() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    n,
  );

const setButton = (page, i, down) => page.evaluate(([b, d]) => window.testPad.button(b, d), [i, down]);
const setStick = (page, x, y) => page.evaluate(([sx, sy]) => window.testPad.stick(sx, sy), [x, y]);

async function tap(page, i) {
  await setButton(page, i, true);
  await frames(page);
  await setButton(page, i, false);
  await frames(page);
}

const shows = (s, name) => s.ui.some((u) => u.name === name);

async function settledAt(page, cell) {
  return waitFor(async () => {
    const s = await state(page);
    return JSON.stringify(s.player.cell) === JSON.stringify(cell) && s.history.player === 2 ? s : null;
  }, `the hero to come to rest at [${cell}]`);
}

test("the D-pad and the stick swipe the hero, once a push, exactly like the desktop pad", async () => {
  const swipes = [
    { name: "D-pad", hold: (p) => setButton(p, RIGHT, true), letGo: (p) => setButton(p, RIGHT, false) },
    { name: "stick", hold: (p) => setStick(p, 0.9, 0.1), letGo: (p) => setStick(p, 0, 0) },
  ];
  const { context, page, log } = await padPage({ level: null });
  assert.ok(log.some((l) => l.includes("gamepad connected: Test Pad")), "the pad is announced in the log");
  for (const swipe of swipes) {
    assert.equal(await command(page, "level 4"), "");
    await swipe.hold(page);
    // Held for a while: the swipe is being aimed (the preview shows), none is spent yet, none repeats.
    await frames(page, 20);
    const aiming = await state(page);
    assert.deepEqual(aiming.player.cell, [0, 0], swipe.name);
    assert.equal(aiming.constants.PLAYER_MOVES, 6, `${swipe.name}: nothing is spent while the push is held`);
    assert.deepEqual(aiming.preview?.heroStop, [2, 0], `${swipe.name}: the aim shows where the hero will stop`);
    await swipe.letGo(page);
    const moved = await settledAt(page, [2, 0]);
    assert.equal(moved.constants.PLAYER_MOVES, 5, `${swipe.name}: one push is one swipe`);
    await frames(page, 10);
    assert.equal((await state(page)).constants.PLAYER_MOVES, 5, `${swipe.name}: and no more after it`);
  }
  await context.close();
});

test("a stick leaning inside the dead zone swipes nothing", async () => {
  const { context, page } = await padPage();
  for (const [x, y] of [[0.4, 0], [0, -0.45], [-0.3, 0.3]]) {
    await setStick(page, x, y);
    await frames(page, 5);
  }
  await setStick(page, 0, 0);
  await frames(page, 10);
  const s = await state(page);
  assert.deepEqual(s.player.cell, [0, 0]);
  assert.equal(s.constants.PLAYER_MOVES, 6);
  await context.close();
});

test("B pauses; the D-pad walks the pause screen with a visible focus; A presses the focused button", async () => {
  const { context, page } = await padPage();
  assert.equal((await state(page)).focus.shown, false, "a player who has not used the pad sees no focus");
  await tap(page, B);
  const paused = await state(page);
  assert.ok(shows(paused, "Pause Screen"), "B pauses");
  assert.equal(paused.timeScale, 0);
  const walk = [
    [DOWN, "Pause Resume"],
    [DOWN, "Pause Restart"],
    [UP, "Pause Resume"],
  ];
  for (const [button, focused] of walk) {
    await tap(page, button);
    const s = await state(page);
    assert.equal(s.focus.button, focused);
    assert.equal(s.focus.shown, true);
  }
  await tap(page, A);
  const resumed = await waitFor(async () => {
    const s = await state(page);
    return shows(s, "Pause Screen") ? null : s;
  }, "A to press Resume");
  assert.equal(resumed.timeScale, 3);
  assert.deepEqual(resumed.player.cell, [0, 0], "walking the pause screen spent no swipe");
  assert.equal(resumed.constants.PLAYER_MOVES, 6);
  await context.close();
});

test("the main menu is walked with the pad to a level, and A starts it", async () => {
  const { context, page } = await padPage({ level: null });
  for (const line of ["pref set LevelsUnlocked 2", "scene MainMenu", "frames 2"]) assert.equal(await command(page, line), "");
  await tap(page, RIGHT);
  const first = (await state(page)).focus.button;
  assert.match(first, /^Level \d+$/, "the first push puts the focus on a level tile");
  // Walk right until the focus rests on level 2, then confirm.
  for (let i = 0; i < 5 && (await state(page)).focus.button !== "Level 2"; ++i) await tap(page, RIGHT);
  assert.equal((await state(page)).focus.button, "Level 2");
  await tap(page, A);
  const playing = await waitFor(async () => {
    const s = await state(page);
    return s.scene === "GamePlay" ? s : null;
  }, "A to start level 2");
  assert.equal(playing.constants.CURRENT_LEVEL, 2);
  await context.close();
});

test("a pad without the standard mapping swipes with its stick only, and says so in the log", async () => {
  const { context, page, log } = await padPage({ mapping: "" });
  assert.ok(log.some((l) => /gamepad connected: Test Pad.*no standard mapping/.test(l)), log.join("\n"));
  // Its buttons 12-15 are not known to be a D-pad: pressing them does nothing.
  await tap(page, RIGHT);
  await frames(page, 10);
  assert.equal((await state(page)).constants.PLAYER_MOVES, 6, "an unknown button is no swipe");
  await setStick(page, 0.9, 0);
  await frames(page);
  await setStick(page, 0, 0);
  assert.equal((await settledAt(page, [2, 0])).constants.PLAYER_MOVES, 5);
  await context.close();
});

test("a pad that goes away lets go of what it held, and the page then leaves the pad alone", async () => {
  const { context, page, log } = await padPage();
  await setButton(page, B, true);
  await frames(page);
  assert.ok(shows(await state(page), "Pause Screen"), "B held pauses");
  await page.evaluate(() => window.testPad.disconnect());
  await frames(page);
  assert.ok(log.some((l) => l.includes("gamepad disconnected: Test Pad")), "the log says the pad went away");
  // The held B was let go: a new B press on the driver's own pad resumes (a B still held would not).
  // With no pad in the browser, the page feeds nothing, so the driver's held direction stays held.
  await command(page, "pad down b");
  await command(page, "pad up b");
  await frames(page);
  assert.equal(shows(await state(page), "Pause Screen"), false);
  await command(page, "pad down right");
  await frames(page, 10);
  const aiming = await state(page);
  assert.equal(aiming.constants.PLAYER_MOVES, 6, "the page did not let go of the driver's held direction");
  assert.deepEqual(aiming.preview?.heroStop, [2, 0]);
  await command(page, "pad up right");
  assert.equal((await settledAt(page, [2, 0])).constants.PLAYER_MOVES, 5);
  await context.close();
});

test("the desktop's keys work in the page: arrows swipe, Z and Backspace undo, R restarts, H hints", async () => {
  const cases = [
    { key: "z", moves: 5, why: "Z undoes the turn (refunding nothing)" },
    { key: "Backspace", moves: 5, why: "Backspace undoes the turn" },
    { key: "R", moves: 6, why: "R (with Shift or Caps Lock too) restarts the level" },
  ];
  const { context, page } = await padPage({ level: null });
  for (const c of cases) {
    assert.equal(await command(page, "level 4"), "");
    await page.keyboard.press("ArrowRight");
    await settledAt(page, [2, 0]);
    await page.keyboard.press(c.key);
    const back = await waitFor(async () => {
      const s = await state(page);
      return s.scene === "GamePlay" && JSON.stringify(s.player.cell) === "[0,0]" && s.history.player === 1 ? s : null;
    }, c.why);
    assert.equal(back.constants.PLAYER_MOVES, c.moves, c.why);
  }
  assert.equal(await command(page, "level 4"), "");
  await page.keyboard.press("h");
  await waitFor(async () => (await state(page)).ui.some((u) => /^Hint: swipe/.test(u.text || "")), "H to show the hint");
  await context.close();
});
