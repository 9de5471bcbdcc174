// The daily board's cost in the browser's code against native, side by side in one run:
//   node bench/web-daily.mjs [--native build/morvath] [--wasm build-web/node/morvath-headless.js]
//                            [--days 30] [--rounds 3]
//
// Both drivers start the boards of 30 consecutive days (day 1, 2027-01-01, on) with `daily DATE`: each
// board made (every seed tried), checked by the rules model, its line replayed in the gameplay scene and
// the scene loaded for play. The WebAssembly driver is linked exactly as the page (cmake/Web.cmake), so
// this times the code that ships. Each program's start-up (a one-line script) is measured in the same
// round and taken off; each program's best round counts. Prints milliseconds a day for each and the
// ratio; a benchmark, not a test: it exits 0 unless a run fails or the two drivers give different boards.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const o = { native: path.join(repoRoot, "build/morvath"), wasm: path.join(repoRoot, "build-web/node/morvath-headless.js"), days: 30, rounds: 3 };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, "");
  if (!(key in o) || i + 1 >= process.argv.length) {
    console.error(`usage: node bench/web-daily.mjs [--native P] [--wasm P] [--days N] [--rounds N] (got ${process.argv[i]})`);
    process.exit(2);
  }
  o[key] = typeof o[key] === "number" ? Number(process.argv[i + 1]) : path.resolve(process.argv[i + 1]);
}

const dates = [];
for (let d = 0; d < o.days; ++d) dates.push(new Date(Date.UTC(2027, 0, 1 + d)).toISOString().slice(0, 10));
const script = dates.map((d) => `daily ${d}\nprint\n`).join("");

function run(program, text) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-daily-"));
  const args = [...program, "--headless", "--data-dir", data, "--assets-dir", path.join(repoRoot, "assets"), "--script", "-"];
  const start = process.hrtime.bigint();
  const r = spawnSync(args[0], args.slice(1), { input: text, encoding: "utf8", maxBuffer: 64 << 20 });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  fs.rmSync(data, { recursive: true, force: true });
  if (r.status !== 0) throw new Error(`${program.join(" ")} failed: ${r.stderr.slice(-500)}`);
  return { ms, prints: r.stdout.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l).daily.fingerprint) };
}

const programs = { native: [o.native], wasm: [process.execPath, "--no-experimental-fetch", o.wasm] };
const best = { native: Infinity, wasm: Infinity };
let boards = null;
for (let round = 0; round < o.rounds; ++round) {
  for (const [name, program] of Object.entries(programs)) {
    const startup = run(program, "frames 1\n").ms;
    const r = run(program, script);
    if (boards && r.prints.join() !== boards.join()) throw new Error(`${name} gave other boards than the other driver`);
    boards = r.prints;
    best[name] = Math.min(best[name], (r.ms - startup) / o.days);
  }
}
console.log(`daily boards, ${o.days} days from 2027-01-01, best of ${o.rounds} rounds (start-up taken off):`);
console.log(`  native:      ${best.native.toFixed(1)} ms a day`);
console.log(`  WebAssembly: ${best.wasm.toFixed(1)} ms a day (node, the driver linked as the page)`);
console.log(`  ratio:       ${(best.wasm / best.native).toFixed(2)}x`);
