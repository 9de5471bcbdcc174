// A reload in the middle of a level, in Debian's Chromium: the page hidden for the reload keeps the
// attempt in localStorage at the step it stands at (the game's pause), the reloaded page's menu offers to
// continue it, and CONTINUE brings back exactly the game that was left — both characters to the bit, the
// moves, the attempt's events and replay code, at the same step — waiting on its pause screen; RESUME and
// it plays on.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";

import { serve, launch, phone, openGame, command, state, waitFor } from "./support.mjs";

const PREFS_ITEM = "morvaths-maze/preferences.json";

// Level 6's own solution (its file's `solution:` line), as the driver's swipe words.
function solutionOf6() {
  const file = fs.readFileSync(new URL("../../assets/levels/6.txt", import.meta.url), "utf8");
  const words = { forward: "up", backward: "down", left: "left", right: "right" };
  return file.match(/^solution:(.*)$/m)[1].trim().split(/[\s,]+/).map((w) => words[w]);
}

let server, browser, url;

before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const shows = (s, name) => s.ui.some((u) => u.name === name);
const textOf = (s, name) => (s.ui.find((u) => u.name === name) || {}).text;

test("a reload in the middle of a level offers to continue the attempt, which goes on where it was left", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page, url);
  for (const flag of ["SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"])
    await command(page, `pref set ${flag} 1`);
  const [first, second, third] = solutionOf6();
  for (const line of ["level 6", `swipe ${first}`, "settle", "wait 0.5", `swipe ${second}`, "settle", "wait 0.3", `swipe ${third}`])
    assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  // The page's own frames play on: the reload comes while the third swipe's turn runs, or soon after.
  // What the game holds as the page is hidden for it is written down by a listener after the game's own.
  await page.evaluate(() =>
    document.addEventListener("visibilitychange", () => {
      if (!document.hidden) return;
      window.morvath.command("exact on");
      sessionStorage.setItem("left", window.morvath.command("print"));
    }),
  );
  await page.reload();
  await openGame(page, url);
  const leftText = await page.evaluate(() => sessionStorage.getItem("left"));
  assert.ok(leftText, "the reload hid the page first");
  const left = JSON.parse(leftText);
  assert.equal(left.timeScale, 0, "hidden, the level was paused");
  const stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)), PREFS_ITEM);
  assert.equal(stored.KeptAttempt, `6 ${left.attempt.step} ${left.attempt.code}`, "kept at the step it was left at");

  const offer = await waitFor(async () => {
    const s = await state(page);
    return shows(s, "Continue Panel") ? s : null;
  }, "the offer to continue");
  assert.equal(textOf(offer, "Continue Text"), "You left level 6 in the middle of an attempt.\nContinue it where you left off?");
  assert.equal(await command(page, "press Continue Yes"), "");
  await command(page, "exact on");
  const taken = await waitFor(async () => {
    const s = await state(page);
    return s.scene === "GamePlay" && s.replay === null && shows(s, "Pause Screen") ? s : null;
  }, "the player to take over");
  for (const who of ["player", "enemy"]) assert.equal(taken[who].exact, left[who].exact, who);
  assert.equal(taken.attempt.step, left.attempt.step);
  assert.equal(taken.attempt.code, left.attempt.code);
  assert.deepEqual(taken.attempt.events, left.attempt.events);
  assert.equal(taken.constants.PLAYER_MOVES, left.constants.PLAYER_MOVES);
  assert.equal(taken.constants.ENEMY_MOVE, left.constants.ENEMY_MOVE);
  assert.equal(taken.timeScale, 0, "waiting on the pause screen");

  // RESUME, and the attempt plays on as the player's own: a further swipe is counted and kept.
  await command(page, "press Pause Resume");
  for (const line of ["settle", "swipe down", "settle"]) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
  const after = await state(page);
  assert.equal(after.attempt.events.length, left.attempt.events.length + 1);
  assert.equal(after.attempt.swipes, left.attempt.swipes + 1);
  await context.close();
});
