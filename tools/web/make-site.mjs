// Puts together the folder a web server serves: `node tools/web/make-site.mjs --build build-web
// [--out build-web/site] [--salt TEXT]`.
//
// From the linked page (morvath.js, morvath.wasm, morvath.data in the build folder) and the page's own
// files (src/frontends/web/: index.html, sw.js, manifest.webmanifest) it writes:
//   - the build's content version V: twelve hexadecimal digits of a hash over everything shipped (and
//     --salt, with which a test makes a second version of the same build). V is written over the zeros of
//     the marker "morvath-site-version:000000000000" that the module and the data file each carry once,
//     and into the script, the page and the service worker;
//   - morvath.V.js, morvath.V.wasm, morvath.V.data: names that change with every version, so a browser
//     may keep them for good and never mixes two versions' files;
//   - index.html and sw.js naming those files, their sizes (for the loading screen's progress) and V;
//   - the manifest, the icons (make-icons.mjs), the privacy page and the font licence;
//   - name.br and name.gz beside every file but the PNGs (already compressed), at the strongest settings,
//     for servers that send compressed copies (tools/web/serve.mjs does).
// The files of the version before are kept, so a page that loaded just before a deployment can still
// fetch its own; older ones, and anything else the folder held, are removed. Prints the version.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

import { ICONS, renderIcon } from "./make-icons.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, "../..");
const pageDir = path.join(repoRoot, "src/frontends/web");
const MARKER = "morvath-site-version:";
const ZEROS = "000000000000";
const VERSIONED = /^morvath\.([0-9a-f]{12})\.(js|wasm|data)$/;

function parseArgs(argv) {
  const o = { build: null, out: null, salt: "" };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === "--build") o.build = value();
    else if (a === "--out") o.out = value();
    else if (a === "--salt") o.salt = value();
    else throw new Error(`unknown option ${a} (options: --build DIR, --out DIR, --salt TEXT)`);
  }
  if (!o.build) throw new Error("--build DIR is needed (the web build folder)");
  o.out ??= path.join(o.build, "site");
  return o;
}

// The one place where `bytes` holds the marker with its zeros; a module or data file without it (or with
// two) was not built from this tree's sources.
function markerAt(bytes, what) {
  const needle = Buffer.from(MARKER + ZEROS);
  const at = bytes.indexOf(needle);
  if (at < 0) throw new Error(`${what} carries no version marker "${MARKER}${ZEROS}"`);
  if (bytes.indexOf(needle, at + 1) >= 0) throw new Error(`${what} carries the version marker twice`);
  return at + MARKER.length;
}

// The page and the worker without their comments and indentation (their sources keep both): whole-line
// `//` comments, `/* */` and `<!-- -->` blocks, leading spaces and empty lines. Nothing inside a line of
// code is touched, so a "//" in an address stays.
export function stripComments(text) {
  return text
    .replace(/<!--[\s\S]*?-->\n?/g, "")
    .replace(/\/\*[\s\S]*?\*\/\n?/g, "")
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line && !line.startsWith("//"))
    .join("\n") + "\n";
}

function read(file) {
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: build the web preset first`);
  return fs.readFileSync(file);
}

// `compress`: false leaves out the .br and .gz copies (tests that only need a second version).
export function makeSite({ build, out, salt = "", compress = true }) {
  const linked = {
    js: read(path.join(build, "morvath.js")),
    wasm: read(path.join(build, "morvath.wasm")),
    data: read(path.join(build, "morvath.data")),
  };
  const wasmAt = markerAt(linked.wasm, "morvath.wasm");
  const dataAt = markerAt(linked.data, "morvath.data");
  const templates = {
    index: read(path.join(pageDir, "index.html")).toString("utf8"),
    sw: read(path.join(pageDir, "sw.js")).toString("utf8"),
    manifest: read(path.join(pageDir, "manifest.webmanifest")),
  };
  const extras = {
    "privacy.html": read(path.join(repoRoot, "docs/privacy.html")),
    "DejaVu-LICENSE.txt": read(path.join(repoRoot, "assets/fonts/DejaVu-LICENSE.txt")),
    "manifest.webmanifest": templates.manifest,
  };
  for (const icon of ICONS) extras[icon.file] = renderIcon(icon);

  const hash = crypto.createHash("sha256");
  for (const part of [linked.js, linked.wasm, linked.data, templates.index, templates.sw, ...Object.values(extras), salt])
    hash.update(part).update("\0");
  const version = hash.digest("hex").slice(0, 12);

  const stamp = (bytes, at) => {
    const copy = Buffer.from(bytes);
    copy.write(version, at, "ascii");
    return copy;
  };
  const names = { js: `morvath.${version}.js`, wasm: `morvath.${version}.wasm`, data: `morvath.${version}.data` };
  const shipped = {
    // The script says which version it is before anything of it runs (the page checks).
    [names.js]: Buffer.concat([Buffer.from(`var MORVATH_SCRIPT_VERSION="${version}";\n`), linked.js]),
    [names.wasm]: stamp(linked.wasm, wasmAt),
    [names.data]: stamp(linked.data, dataAt),
  };
  const files = {
    script: { url: names.js, bytes: shipped[names.js].length },
    module: { url: names.wasm, bytes: shipped[names.wasm].length },
    data: { url: names.data, bytes: shipped[names.data].length },
  };
  const fill = (text, values) =>
    text.replace(/\{\{([A-Z_]+)\}\}/g, (whole, key) => {
      if (!(key in values)) throw new Error(`unknown placeholder ${whole}`);
      return values[key];
    });
  // What the service worker keeps for offline play: the page and everything it loads at start.
  const precache = ["./", names.js, names.wasm, names.data, "manifest.webmanifest", "favicon-32.png", "apple-touch-icon.png", "privacy.html"];
  shipped["index.html"] = Buffer.from(stripComments(fill(templates.index, { VERSION: version, FILES: JSON.stringify(files) })));
  shipped["sw.js"] = Buffer.from(stripComments(fill(templates.sw, { VERSION: version, PRECACHE: JSON.stringify(precache) })));
  Object.assign(shipped, extras);

  fs.mkdirSync(out, { recursive: true });
  // The version before this one (the same build made again keeps the one before it).
  let previous = null;
  try {
    const last = JSON.parse(fs.readFileSync(path.join(out, "version.json"), "utf8"));
    previous = last.version === version ? last.previous : last.version;
  } catch {}
  // What the folder held that this version does not ship goes (an icon renamed, say), except the files
  // of the version before.
  const keep = new Set([version, previous]);
  for (const name of fs.readdirSync(out)) {
    const base = name.replace(/\.(br|gz)$/, "");
    const m = VERSIONED.exec(base);
    if (m ? !keep.has(m[1]) : !(base in shipped) && name !== "version.json") fs.rmSync(path.join(out, name), { recursive: true });
  }
  for (const [name, bytes] of Object.entries(shipped)) {
    fs.writeFileSync(path.join(out, name), bytes);
    for (const suffix of [".br", ".gz"]) fs.rmSync(path.join(out, name + suffix), { force: true });
    if (!compress || name.endsWith(".png")) continue;
    fs.writeFileSync(
      path.join(out, name + ".br"),
      zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }),
    );
    fs.writeFileSync(path.join(out, name + ".gz"), zlib.gzipSync(bytes, { level: 9 }));
  }
  fs.writeFileSync(path.join(out, "version.json"), JSON.stringify({ version, previous, files }, null, 1) + "\n");
  return { version, files, names: Object.keys(shipped) };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const options = parseArgs(process.argv.slice(2));
    const { version, names } = makeSite(options);
    console.log(`site ${options.out}: version ${version}, ${names.length} files`);
  } catch (e) {
    console.error(`make-site: ${e.message}`);
    process.exit(1);
  }
}
