// The WebAssembly build of the headless driver and of the level checker, run under node, must print
// exactly what the native builds print: the demo script, every level played along its shortest win
// (wins, catches, traps and stuck heroes: every rule of the turn), and the checker's table of all
// levels. Only file paths (which differ by build) and measured times are masked. The driver is linked as
// the page is (its objects and optimisation), so that timing it (bench/web-speed.mjs) times what ships.
//
// The native programs are in $MORVATH_NATIVE_BUILD (else build/); the WebAssembly ones in build-web/.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { repoRoot, webDir } from "./support.mjs";

const nativeDir = process.env.MORVATH_NATIVE_BUILD || path.join(repoRoot, "build");
const levelsDir = path.join(repoRoot, "assets/levels");
const SWIPE_OF = { forward: "up", right: "right", backward: "down", left: "left" };

function run(program, args, input) {
  const r = spawnSync(program, args, { input, encoding: "utf8", maxBuffer: 256 << 20, timeout: 300000 });
  if (r.error) throw r.error;
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

const native = (name, args, input) => {
  const program = path.join(nativeDir, name);
  assert.ok(fs.existsSync(program), `${program} is missing: build the native preset first`);
  return run(program, args, input);
};
const wasm = (jsFile, args, input) => {
  assert.ok(fs.existsSync(jsFile), `${jsFile} is missing: build the web preset first`);
  return run(process.execPath, ["--no-experimental-fetch", jsFile, ...args], input);
};
const driverJs = () => path.join(webDir, "node/morvath-headless.js");

// Paths differ between the builds (file addresses of the shipped pages, data folders); times are
// measured, and the calendar clock is the machine's.
function masked(text) {
  return text
    .replace(/file:\/\/[^"\s]*/g, "file://<path>")
    .replace(/\/tmp\/morvath-[A-Za-z0-9]+/g, "<data>")
    .replace(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ/g, "<clock>")
    .replace(/\b\d+(\.\d+)?\s?(ms|s|seconds)\b/g, "<time>");
}

function freshDataDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "morvath-"));
}

// Both builds' output for one script, each in a fresh data folder.
function runBoth(script) {
  const a = freshDataDir(), b = freshDataDir();
  try {
    const n = native("morvath", ["--headless", "--data-dir", a, "--script", "-"], script);
    const w = wasm(driverJs(), ["--headless", "--data-dir", b, "--levels-dir", levelsDir, "--script", "-"], script);
    return { n, w };
  } finally {
    fs.rmSync(a, { recursive: true, force: true });
    fs.rmSync(b, { recursive: true, force: true });
  }
}

function compareDriver(script) {
  const { n, w } = runBoth(script);
  assert.equal(n.status, 0, n.stderr);
  assert.equal(w.status, 0, w.stderr);
  assert.ok(n.stdout.split("\n").length > 2, "the script printed states");
  assert.equal(masked(w.stdout), masked(n.stdout));
  assert.equal(masked(w.stderr), masked(n.stderr), "the log lines match too");
}

let checkerTable;
const nativeChecker = () => (checkerTable ??= native("levelcheck", ["--no-replay"]));

test("the demo script prints the same states in WebAssembly as natively", () => {
  compareDriver(fs.readFileSync(path.join(repoRoot, "assets/scripts/demo.txt"), "utf8"));
});

function everyLevelScript() {
  const lines = [];
  let level = null;
  for (const row of nativeChecker().stdout.split("\n")) {
    const head = /^(\d+)\s/.exec(row);
    if (head) level = Number(head[1]);
    const win = /^\s+shortest win: (.+)$/.exec(row);
    if (!win || level === null) continue;
    lines.push(`level ${level}`, "frames 30");
    // A fixed wait rather than `settle`, so that a turn that never ends is compared too instead of
    // stopping the script.
    for (const step of win[1].trim().split(/\s+/)) lines.push(`swipe ${SWIPE_OF[step]}`, "wait 3");
    lines.push("wait 2", "print");
  }
  assert.ok(lines.length > 100, "the checker listed the levels' wins");
  return lines.join("\n") + "\n";
}

test("every level played along its shortest win prints the same states", () => {
  compareDriver(everyLevelScript());
});

test("the level checker's table is the same in WebAssembly", () => {
  const n = nativeChecker();
  const w = wasm(path.join(webDir, "levelcheck.js"), ["--no-replay", "--levels-dir", levelsDir]);
  assert.equal(n.status, 0, n.stderr);
  assert.equal(w.status, 0, w.stderr);
  assert.match(n.stdout, /PASS/);
  assert.equal(masked(w.stdout), masked(n.stdout));
});

test("a bad script line is reported the same way", () => {
  const script = "level 1\nfly away\n";
  const n = native("morvath", ["--headless", "--data-dir", freshDataDir(), "--script", "-"], script);
  const w = wasm(driverJs(), ["--headless", "--data-dir", freshDataDir(), "--levels-dir", levelsDir, "--script", "-"], script);
  assert.equal(n.status, 2);
  assert.equal(w.status, 2);
  assert.match(n.stderr, /line 2: unknown command "fly"/);
  assert.equal(masked(w.stderr), masked(n.stderr));
});

// The driver times what ships only while it is linked exactly as the page: the same libraries (the same
// objects), the same code generation at the link, the same last Binaryen round.
test("the WebAssembly driver is linked with the page's own objects and optimisation", () => {
  const targetDir = (t) => path.join(webDir, "src/frontends/web/CMakeFiles", `${t}.dir`);
  const read = (t, f) => fs.readFileSync(path.join(targetDir(t), f), "utf8");
  const codeGeneration = (t) =>
    read(t, "link.txt")
      .split(/\s+/)
      .filter((w) => /^-(O|f|m)/.test(w) || /^-s(MALLOC|SUPPORT_LONGJMP|ALLOW_MEMORY_GROWTH)=/.test(w))
      .sort();
  const lastRound = (t) => {
    const line = read(t, "build.make").split("\n").find((l) => /wasm-opt /.test(l));
    assert.ok(line, `${t} has its last Binaryen round`);
    return line.replace(/^.*?wasm-opt \S+/, "").replace(/ -o \S+.*$/, "");
  };
  const libraries = (t) => read(t, "linkLibs.rsp").trim().split(/\s+/).map((l) => path.basename(l));
  const page = "morvath", driver = "morvath_headless_node";
  assert.deepEqual(codeGeneration(driver), codeGeneration(page));
  assert.ok(codeGeneration(page).some((f) => /^-O/.test(f)), "an optimisation level is set");
  assert.equal(lastRound(driver), lastRound(page));
  for (const lib of libraries(driver)) assert.ok(libraries(page).includes(lib), `${lib} is the page's too`);
});
