// The browser build's download, measured: `node tools/web/size-report.mjs [build-web/site] [figures.jsonl]`.
//
// Prints, file by file, everything a first visit downloads from the site folder: the page and the game's
// files, the favicon and manifest, the service worker and what it keeps for offline play beyond those,
// and the icons a browser fetches to offer installing the game. Each file raw, as the server sends it
// gzip'ed and brotli'ed (the .gz and .br copies the build wrote; a PNG is sent as it is), and the whole
// against the budgets (450 KB gzip, 350 KB brotli), with what changed since the last report in the same
// folder (size-report.json), so a budget overrun names the file that grew. Figures the browser tests
// wrote (the first-frame time) and the benchmarks' figures follow. A report, not a test: it always exits
// 0 when the files exist.
import fs from "node:fs";
import path from "node:path";

const KB = 1024;
const BUDGET = { gzip: 450 * KB, brotli: 350 * KB };

const dir = process.argv[2] || "build-web/site";
const figures = process.argv[3];

function siteFiles() {
  let version;
  try {
    version = JSON.parse(fs.readFileSync(path.join(dir, "version.json"), "utf8"));
  } catch {
    console.error(`size report: ${dir}/version.json is missing (build the web preset first)`);
    process.exit(1);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, "manifest.webmanifest"), "utf8"));
  return [
    ["index.html", "the page"],
    [version.files.script.url, "the game's script"],
    [version.files.module.url, "the game's WebAssembly module"],
    [version.files.data.url, "the levels and the font"],
    ["favicon-32.png", "the tab's icon"],
    ["manifest.webmanifest", "the manifest"],
    ["sw.js", "the service worker"],
    ["apple-touch-icon.png", "kept for offline play"],
    ["privacy.html", "kept for offline play"],
    ...manifest.icons.map((icon) => [icon.src, "fetched to offer installing"]),
  ];
}

const kb = (n) => (n / KB).toFixed(1).padStart(8) + " KB";
const sizes = {};
for (const [name, what] of siteFiles()) {
  const file = path.join(dir, name);
  if (!fs.existsSync(file)) {
    console.error(`size report: ${file} is missing (build the web preset first)`);
    process.exit(1);
  }
  const raw = fs.statSync(file).size;
  const copy = (suffix) => (fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size : raw);
  sizes[name] = { what, raw, gzip: copy(".gz"), brotli: copy(".br") };
}
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const s of Object.values(sizes)) for (const k of Object.keys(total)) total[k] += s[k];

const previousFile = path.join(dir, "..", "size-report.json");
let previous = null;
try {
  previous = JSON.parse(fs.readFileSync(previousFile, "utf8"));
} catch {}
// Versioned names change with every build: compare by what the file is.
const key = (name) => name.replace(/\.[0-9a-f]{12}\./, ".");

console.log("==> web build size (everything a first visit downloads)");
console.log(`    ${"file".padEnd(28)}${"raw".padStart(11)}${"gzip".padStart(11)}${"brotli".padStart(11)}`);
const record = {};
for (const [name, s] of Object.entries(sizes)) {
  record[key(name)] = s;
  let change = "";
  const p = previous?.[key(name)];
  if (p && p.brotli !== s.brotli) change = `   (brotli ${s.brotli > p.brotli ? "+" : ""}${s.brotli - p.brotli} bytes since the last report)`;
  console.log(`    ${name.padEnd(28)}${kb(s.raw)}${kb(s.gzip)}${kb(s.brotli)}  ${s.what}${change}`);
}
console.log(`    ${"total".padEnd(28)}${kb(total.raw)}${kb(total.gzip)}${kb(total.brotli)}`);
for (const kind of ["gzip", "brotli"]) {
  const over = total[kind] > BUDGET[kind];
  const verdict = over ? "OVER the budget" : "within the budget";
  console.log(`    ${kind}: ${(total[kind] / KB).toFixed(1)} KB of ${BUDGET[kind] / KB} KB, ${verdict}`);
  if (over) {
    const biggest = Object.entries(sizes).sort((a, b) => b[1][kind] - a[1][kind])[0];
    console.log(`      largest part: ${biggest[0]} (${(biggest[1][kind] / KB).toFixed(1)} KB ${kind})`);
  }
}
fs.writeFileSync(previousFile, JSON.stringify(record, null, 1) + "\n");

if (figures && fs.existsSync(figures)) {
  const lines = fs.readFileSync(figures, "utf8").split("\n").filter(Boolean);
  if (lines.length) console.log("==> measured in the browser tests and benchmarks");
  for (const line of lines) {
    const { name, value } = JSON.parse(line);
    console.log(`    ${name}: ${value}`);
  }
}
