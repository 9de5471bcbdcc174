// Swipes made with real touch events in Chromium (the browser's own input pipeline, through CDP) are never
// lost or misread: a second swipe begun 60-200 ms after the first one's release is counted, a flick whose
// touch-down, movement and lift fall within one, two or three frames is read in its own direction, and a
// swipe begun while the previous turn still runs is read in the direction the finger moved, or not at
// all, never as another one. A finger that drifts no further than 10 CSS pixels (the dead zone, at the
// phone's pixel ratio) spends nothing; the mouse keeps the same rule. Level 3 (one of the first levels,
// which stay as they are), the chaser frozen: from the start the hero slides one cell up, or three cells
// right.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";

import { serve, launch, phone, openGame, command, state, waitFor } from "./support.mjs";

let server, browser, url;

before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function startLevel3(page) {
  for (const line of ["level 3", "frames 30", "powerup freeze", "frames 5"])
    assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
}

async function freshLevel3(options = phone) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await openGame(page, url);
  for (const flag of ["SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"])
    await command(page, `pref set ${flag} 1`);
  await startLevel3(page);
  const cdp = await context.newCDPSession(page);
  const size = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
  return { context, page, cdp, centre: { x: size.w / 2, y: size.h / 2 } };
}

const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

function touch(cdp, type, p) {
  return cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
  });
}

// A swipe of `length` CSS px towards (dx, dy) (screen: y down) over `moves` movements 16 ms apart.
async function swipe(cdp, from, dx, dy, { moves = 4, length = 120 } = {}) {
  await touch(cdp, "touchStart", from);
  for (let i = 1; i <= moves; ++i) {
    await pause(16);
    await touch(cdp, "touchMove", { x: from.x + (dx * length * i) / moves, y: from.y + (dy * length * i) / moves });
  }
  await pause(16);
  await touch(cdp, "touchEnd");
}

// A flick whose every event falls within `frames` animation frames.
async function flick(page, cdp, from, dx, dy, frames) {
  const at = (f) => ({ x: from.x + dx * 120 * f, y: from.y + dy * 120 * f });
  await nextFrame(page);
  await touch(cdp, "touchStart", from);
  await touch(cdp, "touchMove", at(0.5));
  if (frames >= 3) {
    await nextFrame(page);
    await touch(cdp, "touchMove", at(0.75));
  }
  if (frames >= 2) await nextFrame(page);
  await touch(cdp, "touchMove", at(1));
  await touch(cdp, "touchEnd");
}

const turnOver = async (page) => {
  const s = await state(page);
  return !s.player.isMove && !s.enemy.allowToMove && s.player.isAlive ? s : null;
};

// The second swipe's finger keeps moving for a quarter of a second, as a real one does, so that some of
// its movement comes after the first turn is over even when a loaded machine draws few frames a second.
test("a second swipe begun 60 to 200 ms after the first one's release is counted", async () => {
  for (const gap of [60, 80, 100, 140, 200]) {
    const { context, page, cdp, centre } = await freshLevel3();
    const start = (await state(page)).constants.PLAYER_MOVES;
    await swipe(cdp, centre, 0, -1); // up: one cell
    await pause(gap);
    await swipe(cdp, centre, 1, 0, { moves: 14, length: 150 }); // right
    await pause(300);
    const s = await waitFor(() => turnOver(page), "the second turn to end");
    assert.equal(s.constants.PLAYER_MOVES, start - 2, `both swipes counted, the second ${gap} ms after the first`);
    assert.equal(s.player.currentDirection, "right", `gap ${gap} ms`);
    await context.close();
  }
});

test("a flick within one, two or three frames is read in its own direction", async () => {
  const cases = [
    [0, -1, "forward"],
    [1, 0, "right"],
  ];
  for (const frames of [1, 2, 3])
    for (const [dx, dy, direction] of cases) {
      const { context, page, cdp, centre } = await freshLevel3();
      const start = (await state(page)).constants.PLAYER_MOVES;
      await flick(page, cdp, centre, dx, dy, frames);
      await pause(150);
      const s = await waitFor(() => turnOver(page), "the flick's turn to end");
      assert.equal(s.player.currentDirection, direction, `a ${direction} flick within ${frames} frames`);
      assert.equal(s.constants.PLAYER_MOVES, start - 1);
      await context.close();
    }
});

test("a swipe up begun while the previous turn runs is read as up or not at all, never as another direction", async () => {
  for (const gap of [0, 40, 80, 120, 160, 220]) {
    const { context, page, cdp, centre } = await freshLevel3();
    const start = (await state(page)).constants.PLAYER_MOVES;
    await swipe(cdp, centre, 1, 0); // right: three cells, a turn of about 0.3 s
    await pause(gap);
    await swipe(cdp, { x: centre.x + 40, y: centre.y + 60 }, 0, -1, { moves: 8, length: 200 }); // up, over 0.15 s
    await pause(300);
    const s = await waitFor(() => turnOver(page), "the turns to end");
    if (s.constants.PLAYER_MOVES === start - 2) {
      assert.equal(s.player.currentDirection, "forward", `begun ${gap} ms after the first swipe's release`);
    } else {
      assert.equal(s.constants.PLAYER_MOVES, start - 1, `begun ${gap} ms after: not read at all`);
      assert.equal(s.player.currentDirection, "right");
    }
    await context.close();
  }
});

// The finger goes down, drifts up by `px` CSS pixels in two movements and lifts.
async function drift(cdp, from, px) {
  await touch(cdp, "touchStart", from);
  await pause(16);
  await touch(cdp, "touchMove", { x: from.x, y: from.y - px / 2 });
  await pause(16);
  await touch(cdp, "touchMove", { x: from.x, y: from.y - px });
  await pause(16);
  await touch(cdp, "touchEnd");
}

test("a finger that drifts 1, 5 or 9 CSS px spends nothing; 12 and 20 px aim and spend a move", async () => {
  const { context, page, cdp, centre } = await freshLevel3();
  assert.equal(await page.evaluate(() => document.getElementById("canvas").width / document.getElementById("canvas").clientWidth), 2);
  for (const [px, aims] of [[1, false], [5, false], [9, false], [12, true], [20, true]]) {
    const start = (await state(page)).constants.PLAYER_MOVES;
    await drift(cdp, centre, px);
    await pause(200);
    const s = await waitFor(() => turnOver(page), `the turn after a ${px} px drift`);
    assert.equal(s.constants.PLAYER_MOVES, aims ? start - 1 : start, `${px} px`);
    assert.equal(s.player.currentDirection, aims ? "forward" : "null", `${px} px`);
    assert.equal(s.attempt.events.length, aims ? 1 : 0, `${px} px`);
    await startLevel3(page);
  }
  await context.close();
});

test("the mouse keeps the dead zone too: a 9 px drag spends nothing, a 12 px one aims", async () => {
  const { context, page, centre } = await freshLevel3({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  for (const [px, aims] of [[9, false], [12, true]]) {
    const start = (await state(page)).constants.PLAYER_MOVES;
    await page.mouse.move(centre.x, centre.y);
    await page.mouse.down();
    await page.mouse.move(centre.x, centre.y - px, { steps: 3 });
    await page.mouse.up();
    await pause(200);
    const s = await waitFor(() => turnOver(page), `the turn after a ${px} px drag`);
    assert.equal(s.constants.PLAYER_MOVES, aims ? start - 1 : start, `${px} px`);
    await startLevel3(page);
  }
  await context.close();
});
