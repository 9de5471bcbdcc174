// The game code in the browser against the native game, side by side in one run:
//   node bench/web-speed.mjs [--native build/morvath] [--wasm build-web/node/morvath-headless.js]
//                            [--rounds 5] [--json]
//
// Both programs play one script: every level along its authored solution, as a player who has seen
// every tutorial, with the state printed (the hint search included) after every swipe. The WebAssembly
// driver is the one the web build links exactly as the page (the same objects, the same link
// optimisation, the same last Binaryen round: cmake/Web.cmake), so this times the code that ships.
//
// The runs alternate, native then WebAssembly, for several rounds; each program's best round counts (a
// busy machine only ever slows a run down), and the median of the rounds' own ratios is given beside it.
// Each program's start-up (a one-line script: node's start and the module's compilation, or the process
// start) is measured in the round too and taken off, so the ratio is that of the game code itself. The processor time of both (start-up included) is given too: on a machine busy
// with other work the clock ratio wanders, the processor-time ratio much less. A benchmark, not a test: it prints the figures and exits 0 unless a run fails
// or the two programs print different games.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const levelsDir = path.join(repoRoot, "assets/levels");
const SWIPE_OF = { forward: "up", right: "right", backward: "down", left: "left" };
const TUTORIALS = ["SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"];

function parseArgs(argv) {
  const o = {
    native: path.join(repoRoot, "build/morvath"),
    wasm: path.join(repoRoot, "build-web/node/morvath-headless.js"),
    rounds: 5,
    json: false,
  };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === "--native") o.native = path.resolve(value());
    else if (a === "--wasm") o.wasm = path.resolve(value());
    else if (a === "--rounds") o.rounds = Number(value());
    else if (a === "--json") o.json = true;
    else throw new Error(`unknown option ${a} (options: --native FILE, --wasm FILE, --rounds N, --json)`);
  }
  if (!Number.isInteger(o.rounds) || o.rounds < 1 || o.rounds > 50) throw new Error("--rounds: a whole number from 1 to 50");
  for (const f of [o.native, o.wasm]) if (!fs.existsSync(f)) throw new Error(`${f} is missing: build it first`);
  return o;
}

// Every level along the solution line of its file.
export function everySolutionScript(dir = levelsDir) {
  const lines = TUTORIALS.map((t) => `pref set ${t} 1`);
  const numbers = fs
    .readdirSync(dir)
    .map((f) => /^(\d+)\.txt$/.exec(f))
    .filter(Boolean)
    .map((m) => Number(m[1]))
    .sort((a, b) => a - b);
  for (const n of numbers) {
    const text = fs.readFileSync(path.join(dir, `${n}.txt`), "utf8");
    const solution = /^solution:(.*)$/m.exec(text);
    if (!solution) throw new Error(`level ${n} has no solution line`);
    lines.push(`level ${n}`);
    // Level 1's introduction opens on every start and waits for its OK.
    if (n === 1) lines.push("press Level Description OK");
    lines.push("print");
    for (const step of solution[1].trim().split(/\s+/)) {
      if (!SWIPE_OF[step]) throw new Error(`level ${n}: "${step}" in the solution line is not a direction`);
      // Half a second after a lift the next finger is read again.
      lines.push(`swipe ${SWIPE_OF[step]}`, "settle", "wait 0.6", "print");
    }
    lines.push("wait 9", "print");
  }
  return lines.join("\n") + "\n";
}

// The processor time of the children this process has waited for (Linux), in seconds; null elsewhere.
function childrenCpuSeconds() {
  try {
    const stat = fs.readFileSync("/proc/self/stat", "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return (Number(fields[13]) + Number(fields[14])) / 100;  // cutime + cstime, in clock ticks of 1/100 s
  } catch {
    return null;
  }
}

function timeRun(argv, script) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-speed-"));
  try {
    const cpuBefore = childrenCpuSeconds();
    const start = process.hrtime.bigint();
    const r = spawnSync(argv[0], [...argv.slice(1), "--headless", "--data-dir", data, "--levels-dir", levelsDir, "--script", script], {
      encoding: "utf8",
      maxBuffer: 256 << 20,
    });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const cpuAfter = childrenCpuSeconds();
    if (r.error) throw r.error;
    if (r.status !== 0) throw new Error(`${argv.join(" ")} failed (status ${r.status}): ${r.stderr.split("\n").slice(-3).join(" | ")}`);
    return { seconds, cpu: cpuBefore === null ? null : cpuAfter - cpuBefore, stdout: r.stdout };
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Both programs must play the same game: the same scenes, levels, resting cells, budgets and outcomes at
// every print. (Not the whole text: the calendar clock and the file address of the privacy page differ
// by run and build, and a character's heading caught mid-turn by the last digit of a sine.)
function games(text) {
  return text
    .split("\n")
    .filter((l) => l.startsWith("{"))
    .map((l) => {
      const s = JSON.parse(l);
      return JSON.stringify([s.scene, s.constants?.CURRENT_LEVEL, s.constants?.PLAYER_MOVES, s.player?.cell, s.enemy?.cell, s.attempt?.won, s.hint]);
    });
}

function sameGame(a, b) {
  const ga = games(a), gb = games(b);
  if (ga.length !== gb.length) return `${ga.length} printed states against ${gb.length}`;
  const i = ga.findIndex((g, k) => g !== gb[k]);
  return i < 0 ? null : `state ${i + 1}: ${ga[i]} against ${gb[i]}`;
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

export function measure({ native, wasm, rounds }, log = () => {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-speed-script-"));
  try {
    const full = path.join(work, "every-solution.txt");
    const empty = path.join(work, "start-up.txt");
    fs.writeFileSync(full, everySolutionScript());
    fs.writeFileSync(empty, "print\n");
    const programs = { native: [native], wasm: [process.execPath, "--no-experimental-fetch", wasm] };
    const best = { native: { full: Infinity, empty: Infinity, cpu: Infinity }, wasm: { full: Infinity, empty: Infinity, cpu: Infinity } };
    const roundRatios = [];
    for (let round = 1; round <= rounds; ++round) {
      const outputs = {};
      const game = {};
      for (const which of ["native", "wasm"]) {
        const e = timeRun(programs[which], empty);
        const f = timeRun(programs[which], full);
        best[which].empty = Math.min(best[which].empty, e.seconds);
        best[which].full = Math.min(best[which].full, f.seconds);
        if (f.cpu !== null) best[which].cpu = Math.min(best[which].cpu, f.cpu);
        outputs[which] = f.stdout;
        game[which] = Math.max(1e-6, f.seconds - e.seconds);
      }
      roundRatios.push(game.wasm / game.native);
      const difference = sameGame(outputs.native, outputs.wasm);
      if (difference) throw new Error(`the two programs played different games (${difference})`);
      log(`round ${round}: native ${game.native.toFixed(3)} s, WebAssembly ${game.wasm.toFixed(3)} s of game code: ${roundRatios.at(-1).toFixed(2)}x`);
    }
    const game = (w) => Math.max(1e-6, best[w].full - best[w].empty);
    return {
      lines: fs.readFileSync(full, "utf8").split("\n").length - 1,
      native: { seconds: best.native.full, startUp: best.native.empty, game: game("native") },
      wasm: { seconds: best.wasm.full, startUp: best.wasm.empty, game: game("wasm") },
      // Each program's best round: a busy machine only ever slows a run down, so the quickest of several
      // is the nearest to a quiet machine's.
      ratio: game("wasm") / game("native"),
      // Each round's own ratio, the median of them.
      ratioOfRounds: median(roundRatios),
      ratioWhole: best.wasm.full / best.native.full,
      // Processor time, start-up included (node's compiler threads count too): steadier than the clock
      // on a busy machine.
      ratioCpu: Number.isFinite(best.native.cpu) && best.native.cpu > 0 ? best.wasm.cpu / best.native.cpu : null,
      loadAverage: os.loadavg()[0],
    };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const options = parseArgs(process.argv.slice(2));
    const r = measure(options, options.json ? () => {} : (l) => console.log(`    ${l}`));
    if (options.json) {
      console.log(JSON.stringify(r));
    } else {
      console.log(`==> the shipped game code under node against native (${r.lines} script lines, best of ${options.rounds})`);
      for (const w of ["native", "wasm"])
        console.log(`    ${w.padEnd(7)} ${r[w].seconds.toFixed(3)} s, of which start-up ${r[w].startUp.toFixed(3)} s`);
      console.log(`    ratio: ${r.ratio.toFixed(2)}x native (${r.ratioWhole.toFixed(2)}x with start-up; the median of the rounds' own ratios ${r.ratioOfRounds.toFixed(2)}x)`);
      if (r.ratioCpu !== null) console.log(`    processor time: ${r.ratioCpu.toFixed(2)}x native, start-up included (load average ${r.loadAverage.toFixed(1)})`);
    }
    // For the size report of tools/web/run-tests.
    if (process.env.MORVATH_WEB_REPORT) {
      const line = { name: `the game code under node against native (x, best of ${options.rounds} rounds; goal 2.5)`, value: Number(r.ratio.toFixed(2)) };
      fs.appendFileSync(process.env.MORVATH_WEB_REPORT, JSON.stringify(line) + "\n");
    }
  } catch (e) {
    console.error(`web-speed: ${e.message}`);
    process.exit(1);
  }
}
