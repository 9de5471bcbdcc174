// Screenshots of the browser build at a phone's size, upright and on its side:
// `node tools/web/screenshots.mjs [OUT_DIR]` (default build-web/screenshots) writes menu-portrait.png,
// menu-landscape.png, level-portrait.png and level-landscape.png and prints each file with its size
// and the first-frame time of that load. `--all` takes every screen a player meets (the settings, level 1
// with its tutorial and after a wrong swipe, level 35, a catch, the complete and failed screens, each
// rescue offer, the pause card and the share notice) on a 390 × 844 phone upright and on its side and on a
// 360 × 740 one on its side. Serves build-web/ on a loopback port of its own and uses Debian's Chromium,
// as the browser tests do.
import fs from "node:fs";
import path from "node:path";

import { serve, launch, openGame, command, waitFor, state, webDir } from "../../tests/web/support.mjs";

const all = process.argv.includes("--all");
const out = process.argv.slice(2).find((a) => !a.startsWith("--")) || path.join(webDir, "screenshots");
fs.mkdirSync(out, { recursive: true });
const sizes = all
  ? { portrait: { width: 390, height: 844 }, landscape: { width: 844, height: 390 }, "small-landscape": { width: 740, height: 360 } }
  : { portrait: { width: 390, height: 844 }, landscape: { width: 844, height: 390 } };
// Each screen: the driver lines that reach it from the menu.
// Level 7: a swipe down runs the hero into Morvath.
const caught = ["pref set SolutionTutorial 1", "level 7", "frames 2", "swipe down", "settle"];
const outOfMoves = ["level 2", "press Moves Hint OK"];
for (let i = 0; i < 10; ++i) outOfMoves.push(i % 2 ? "swipe left" : "swipe right", "settle");
const screens = all
  ? [
      ["menu", []],
      ["settings", ["press Settings Button", "frames 5"]],
      ["share", ["press Settings Close", "press Share Button", "frames 5"]],
      ["level1", ["level 1", "press Level Description OK", "frames 30"]],
      ["level1-wrong-swipe", ["swipe right", "settle", "frames 10"]],
      ["level35", ["level 35", "frames 30"]],
      ["rescue-card", ["press Freeze Button", "frames 5"]],
      ["pause", ["press Rescue Offer Close", "press Pause Button", "frames 5"]],
      ["catch", ["press Pause Resume", ...caught, "wait 0.5"]],
      ["revive", ["ads always", ...caught, "wait-real 1", "wait 9"]],
      ["failed", ["press Revive Cancel Button", "wait 1.5"]],
      ["extra-moves", ["ads always", ...outOfMoves, "wait 8.5"]],
      ["complete", ["level 1", "press Level Description OK", "swipe up", "settle", "swipe right", "settle", "wait 8.2", "wait-real 1.6"]],
    ]
  : [
      ["menu", []],
      ["level", ["level 3", "frames 90"]],
    ];
const { server, url } = await serve();
const browser = await launch();
try {
  for (const [orientation, viewport] of Object.entries(sizes)) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await openGame(page, url);
    const firstFrame = Math.round(await page.evaluate(() => window.morvathFirstFrameMs));
    await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
    await page.waitForTimeout(500);
    for (const [name, lines] of screens) {
      for (const line of lines) {
        const answer = await command(page, line);
        if (/^line \d+:/.test(answer)) console.log(`${name}: ${line}: ${answer}`);
      }
      await page.waitForTimeout(300);
      const file = path.join(out, `${name}-${orientation}.png`);
      await page.screenshot({ path: file });
      const { w, h } = await page.evaluate(() => ({ w: document.getElementById("canvas").width, h: document.getElementById("canvas").height }));
      console.log(`${file}: ${viewport.width}x${viewport.height} CSS px, canvas ${w}x${h}, first frame ${firstFrame} ms`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
