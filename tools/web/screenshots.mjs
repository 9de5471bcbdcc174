// Screenshots of the browser build at a phone's size, upright and on its side:
// `node tools/web/screenshots.mjs [OUT_DIR]` (default build-web/screenshots) writes menu-portrait.png,
// menu-landscape.png, level-portrait.png and level-landscape.png and prints each file with its size
// and the first-frame time of that load. Serves build-web/ on a loopback port of its own and uses
// Debian's Chromium, as the browser tests do.
import fs from "node:fs";
import path from "node:path";

import { serve, launch, openGame, command, waitFor, state, webDir } from "../../tests/web/support.mjs";

const out = process.argv[2] || path.join(webDir, "screenshots");
fs.mkdirSync(out, { recursive: true });
const { server, url } = await serve();
const browser = await launch();
const sizes = { portrait: { width: 390, height: 844 }, landscape: { width: 844, height: 390 } };
try {
  for (const [orientation, viewport] of Object.entries(sizes)) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await openGame(page, url);
    const firstFrame = Math.round(await page.evaluate(() => window.morvathFirstFrameMs));
    await waitFor(async () => (await state(page)).scene === "MainMenu", "the main menu");
    await page.waitForTimeout(500);
    const shots = [["menu", null], ["level", ["level 3", "frames 90"]]];
    for (const [name, lines] of shots) {
      for (const line of lines || []) await command(page, line);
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
