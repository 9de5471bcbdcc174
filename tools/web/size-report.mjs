// The browser build's download, measured: `node tools/web/size-report.mjs [build-web] [figures.jsonl]`.
//
// Prints each file the page loads (index.html, morvath.js, morvath.wasm, morvath.data) raw, gzip'ed
// and brotli'ed at the strongest settings a web server would use, the whole against the budgets
// (450 KB gzip, 350 KB brotli), and what changed since the last report in the same folder
// (size-report.json), so a budget overrun names the file that grew. Figures the browser tests wrote
// (the first-frame time) follow. A report, not a test: it always exits 0 when the files exist.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const KB = 1024;
const BUDGET = { gzip: 450 * KB, brotli: 350 * KB };
const FILES = ["index.html", "morvath.js", "morvath.wasm", "morvath.data"];

const dir = process.argv[2] || "build-web";
const figures = process.argv[3];

const kb = (n) => (n / KB).toFixed(1).padStart(8) + " KB";
const sizes = {};
for (const name of FILES) {
  const file = path.join(dir, name);
  if (!fs.existsSync(file)) {
    console.error(`size report: ${file} is missing (build the web preset first)`);
    process.exit(1);
  }
  const data = fs.readFileSync(file);
  sizes[name] = {
    raw: data.length,
    gzip: zlib.gzipSync(data, { level: 9 }).length,
    brotli: zlib.brotliCompressSync(data, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
    }).length,
  };
}
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const s of Object.values(sizes)) for (const k of Object.keys(total)) total[k] += s[k];

const previousFile = path.join(dir, "size-report.json");
let previous = null;
try {
  previous = JSON.parse(fs.readFileSync(previousFile, "utf8"));
} catch {}

console.log("==> web build size (the whole first download)");
console.log(`    ${"file".padEnd(14)}${"raw".padStart(11)}${"gzip".padStart(11)}${"brotli".padStart(11)}`);
for (const [name, s] of Object.entries(sizes)) {
  let change = "";
  const p = previous?.[name];
  if (p && p.brotli !== s.brotli) change = `   (brotli ${s.brotli > p.brotli ? "+" : ""}${s.brotli - p.brotli} bytes since the last report)`;
  console.log(`    ${name.padEnd(14)}${kb(s.raw)}${kb(s.gzip)}${kb(s.brotli)}${change}`);
}
console.log(`    ${"total".padEnd(14)}${kb(total.raw)}${kb(total.gzip)}${kb(total.brotli)}`);
for (const kind of ["gzip", "brotli"]) {
  const over = total[kind] > BUDGET[kind];
  const verdict = over ? "OVER the budget" : "within the budget";
  console.log(`    ${kind}: ${(total[kind] / KB).toFixed(1)} KB of ${BUDGET[kind] / KB} KB, ${verdict}`);
  if (over) {
    const biggest = Object.entries(sizes).sort((a, b) => b[1][kind] - a[1][kind])[0];
    console.log(`      largest part: ${biggest[0]} (${(biggest[1][kind] / KB).toFixed(1)} KB ${kind})`);
  }
}
fs.writeFileSync(previousFile, JSON.stringify(sizes, null, 1) + "\n");

if (figures && fs.existsSync(figures)) {
  const lines = fs.readFileSync(figures, "utf8").split("\n").filter(Boolean);
  if (lines.length) console.log("==> measured in the browser tests");
  for (const line of lines) {
    const { name, value } = JSON.parse(line);
    let note = "";
    if (/^first frame/.test(name)) note = value <= 1500 ? " (target 1500 ms: met)" : " (target 1500 ms: MISSED)";
    console.log(`    ${name}: ${value}${note}`);
  }
}
