// The shipped page in Debian's Chromium: how soon the first frame comes, and how long the Hint takes.
//   node bench/web-page.mjs [--loads 5] [--json]
//
// First frame: a first visit (a fresh browser context: nothing cached, no service worker) of the site in
// build-web/site, served by tools/web/serve.mjs with its compressed copies, on a phone-sized page. Once on
// a network that Chromium's DevTools protocol slows to 150 ms of latency and 1.6 Mbit/s down (the target
// is 3 s), and once unthrottled on the loopback; the best and the median of --loads visits of each,
// from navigation to the first drawn frame (performance.now() when it is drawn).
//
// Hint: level 35 (the largest board) loaded afresh in the page, the state printed twice through the
// test hook: the first print asks the level's advisor for the hint from the start (a search), the second
// finds it kept; the difference is one hint, as a tap on HINT costs it. The visit's first hint includes
// the browser compiling the search's code; a later one (the level loaded again) does not. Best and
// median of the same number of visits.
//
// A benchmark, not a test: it prints the figures (and appends them to $MORVATH_WEB_REPORT when set, for
// the size report of tools/web/run-tests) and fails only when the page does not start.
import fs from "node:fs";

import { serve, launch, phone, openGame, command, report } from "../tests/web/support.mjs";

const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
export const FIRST_FRAME_TARGET_MS = 3000;

function parseArgs(argv) {
  const o = { loads: 5, json: false };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--loads") o.loads = Number(argv[++i]);
    else if (argv[i] === "--json") o.json = true;
    else throw new Error(`unknown option ${argv[i]} (options: --loads N, --json)`);
  }
  if (!Number.isInteger(o.loads) || o.loads < 1 || o.loads > 50) throw new Error("--loads: a whole number from 1 to 50");
  return o;
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function firstFrame(browser, url, conditions) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    if (conditions) await cdp.send("Network.emulateNetworkConditions", conditions);
    await openGame(page, url);
    return await page.evaluate(() => window.morvathFirstFrameMs);
  } finally {
    await context.close();
  }
}

// One hint on level 35 from its start: the first print of the state after loading the level searches, the
// second finds the answer kept; the difference is the hint. The first time in a visit the browser also
// compiles the search's code on its first call; the level is then loaded five times more in the same
// page, and the median of those is the hint of a player who has asked before.
async function hintMs(browser, url) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await openGame(page, url);
    const answer = await command(page, "pref set LevelsUnlocked 35");
    if (/^line \d+:/.test(answer)) throw new Error(answer);
    const times = [];
    for (let i = 0; i < 6; ++i) {
      for (const line of ["level 35", "frames 3"]) {
        const said = await command(page, line);
        if (/^line \d+:/.test(said)) throw new Error(`${line}: ${said}`);
      }
      times.push(
        await page.evaluate(() => {
          const timed = () => {
            const t0 = performance.now();
            const s = JSON.parse(window.morvath.command("print"));
            return { s, ms: performance.now() - t0 };
          };
          const first = timed();
          // The print alone, at its quickest of three.
          const again = [timed(), timed(), timed()];
          if (first.s.hint === null || again.some((a) => a.s.hint !== first.s.hint)) throw new Error(`no hint on level 35: ${first.s.hintVerdict}`);
          return first.ms - Math.min(...again.map((a) => a.ms));
        }),
      );
    }
    const later = times.slice(1).sort((a, b) => a - b);
    return { first: times[0], later: later[Math.floor(later.length / 2)] };
  } finally {
    await context.close();
  }
}

export async function measure({ loads }, log = () => {}) {
  const { server, url } = await serve();
  const browser = await launch();
  try {
    const out = { slow: [], fast: [], hint: [], hintLater: [] };
    for (let i = 0; i < loads; ++i) {
      out.slow.push(await firstFrame(browser, url, SLOW));
      out.fast.push(await firstFrame(browser, url, null));
      const hint = await hintMs(browser, url);
      out.hint.push(hint.first);
      out.hintLater.push(hint.later);
      log(`load ${i + 1}: ${Math.round(out.slow[i])} ms slowed, ${Math.round(out.fast[i])} ms on the loopback; hint ${hint.first.toFixed(1)} ms, later ${hint.later.toFixed(1)} ms`);
    }
    const figure = (values) => ({ best: Math.min(...values), median: median(values) });
    return { loads, slow: figure(out.slow), fast: figure(out.fast), hint: figure(out.hint), hintLater: figure(out.hintLater) };
  } finally {
    await browser.close();
    server.close();
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const options = parseArgs(process.argv.slice(2));
    const r = await measure(options, options.json ? () => {} : (l) => console.log(`    ${l}`));
    if (options.json) {
      console.log(JSON.stringify(r));
    } else {
      const ms = (v) => `${Math.round(v)} ms`;
      const met = r.slow.median <= FIRST_FRAME_TARGET_MS ? "met" : "MISSED";
      console.log(`==> the page in Chromium (${r.loads} first visits each)`);
      console.log(`    first frame on a 150 ms, 1.6 Mbit/s network: best ${ms(r.slow.best)}, median ${ms(r.slow.median)} (target ${FIRST_FRAME_TARGET_MS} ms: ${met})`);
      console.log(`    first frame unthrottled (loopback): best ${ms(r.fast.best)}, median ${ms(r.fast.median)}`);
      console.log(`    hint on level 35 in the page, the visit's first: best ${r.hint.best.toFixed(1)} ms, median ${r.hint.median.toFixed(1)} ms`);
      console.log(`    hint on level 35 in the page, a later one: best ${r.hintLater.best.toFixed(1)} ms, median ${r.hintLater.median.toFixed(1)} ms`);
    }
    report("first frame on a 150 ms, 1.6 Mbit/s network (ms, best / median of " + r.loads + ")", `${Math.round(r.slow.best)} / ${Math.round(r.slow.median)}`);
    report("first frame unthrottled (ms, best / median of " + r.loads + ")", `${Math.round(r.fast.best)} / ${Math.round(r.fast.median)}`);
    report("hint on level 35 in the page, the visit's first (ms, best / median)", `${r.hint.best.toFixed(1)} / ${r.hint.median.toFixed(1)}`);
    report("hint on level 35 in the page, a later one (ms, best / median)", `${r.hintLater.best.toFixed(1)} / ${r.hintLater.median.toFixed(1)}`);
  } catch (e) {
    console.error(`web-page: ${e.message}`);
    process.exit(1);
  }
}
