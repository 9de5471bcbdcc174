// The daily board in the WebAssembly builds: the driver under node starts the pinned dates' boards with
// the same fingerprints as the native driver (one table: tests/data/daily/pins.txt), and the page, once
// visited, plays the day's board offline, the hint followed to a win at par.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { serve, launch, phone, openGame, command, state, workerReady, repoRoot, webDir } from "./support.mjs";

const nativeDir = process.env.MORVATH_NATIVE_BUILD || path.join(repoRoot, "build");
const assetsDir = path.join(repoRoot, "assets");

const pins = fs
  .readFileSync(path.join(repoRoot, "tests/data/daily/pins.txt"), "utf8")
  .split("\n")
  .filter((l) => l.trim() && !l.startsWith("#"))
  .map((l) => {
    const [date, day, fingerprint, source, seed] = l.trim().split(/\s+/);
    return { date, day: Number(day), fingerprint, source, seed: Number(seed) };
  });

function dailyStates(program, args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-"));
  try {
    const script = pins.map((p) => `daily ${p.date}\nprint\n`).join("");
    const r = spawnSync(program, [...args, "--headless", "--data-dir", data, "--assets-dir", assetsDir, "--script", "-"], {
      input: script,
      encoding: "utf8",
      maxBuffer: 64 << 20,
      timeout: 300000,
    });
    if (r.error) throw r.error;
    assert.equal(r.status, 0, r.stderr);
    return r.stdout
      .split("\n")
      .filter((l) => l.startsWith("{"))
      .map((l) => JSON.parse(l).daily);
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

test("the WebAssembly driver starts each pinned date's board with its fingerprint, as the native one does", () => {
  const driverJs = path.join(webDir, "node/morvath-headless.js");
  assert.ok(fs.existsSync(driverJs), `${driverJs} is missing: build the web preset first`);
  const wasm = dailyStates(process.execPath, ["--no-experimental-fetch", driverJs]);
  const native = dailyStates(path.join(nativeDir, "morvath"), []);
  assert.equal(wasm.length, pins.length);
  pins.forEach((pin, i) => {
    assert.equal(wasm[i].day, pin.day, pin.date);
    assert.equal(wasm[i].fingerprint, pin.fingerprint, pin.date);
    assert.equal(wasm[i].source, pin.source, pin.date);
    assert.equal(wasm[i].state, "ready", `${pin.date}: its line won in the game`);
    // Everything else of the board too: par, budget, line, the model's turns.
    assert.deepEqual(wasm[i], native[i], pin.date);
  });
});

let server, url, browser;
before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

test("after one visit the day's board plays offline and the hint wins it at par", async () => {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await openGame(page, url);
    assert.equal(await workerReady(page), "activated");
    await context.setOffline(true);
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    await page.reload();
    await page.waitForFunction(() => window.morvath && window.morvath.ready && window.morvathFirstFrameMs !== undefined, null, {
      timeout: 30000,
    });
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the worker served the page");
    const pin = pins.find((p) => p.source === "generated");
    assert.doesNotMatch(await command(page, `daily ${pin.date}`), /^line \d+:/);
    let s = await state(page);
    assert.equal(s.daily.fingerprint, pin.fingerprint);
    assert.equal(s.daily.state, "ready");
    const par = s.daily.par;
    let swipes = 0;
    while (typeof s.hint === "string" && swipes <= par) {
      // The page runs its own frames between commands: a swipe as a finger makes it, then the turn.
      for (const line of [`swipe ${s.hint}`, "settle", "wait 0.6"]) assert.doesNotMatch(await command(page, line), /^line \d+:/, line);
      s = await state(page);
      swipes += 1;
    }
    assert.equal(swipes, par);
    assert.equal(s.attempt.won, true);
    assert.equal(s.daily.best, par);
    assert.equal(s.daily.streak, 1);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
