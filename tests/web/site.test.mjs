// The site folder the web build writes and the server that ./play --web runs, without a browser: every
// part carries the same version and the compressed copies hold the same bytes; a second version keeps
// the first one's files and drops older ones; the server sends the compressed copy the request accepts,
// an ETag and the cache rule that fits the name, answers 304 to an ETag it holds, and never leaves its
// folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { makeSite, stripComments } from "../../tools/web/make-site.mjs";
import { startServer } from "../../tools/web/serve.mjs";
import { siteDir, webDir } from "./support.mjs";

const MARKER = "morvath-site-version:";

function versionOf(dir) {
  return JSON.parse(fs.readFileSync(path.join(dir, "version.json"), "utf8"));
}

test("every part of the site carries the build's version, and the compressed copies hold the same bytes", () => {
  const { version, files } = versionOf(siteDir);
  assert.match(version, /^[0-9a-f]{12}$/);
  for (const part of ["script", "module", "data"]) assert.equal(files[part].url, `morvath.${version}.${{ script: "js", module: "wasm", data: "data" }[part]}`);
  const read = (name) => fs.readFileSync(path.join(siteDir, name));
  assert.match(read("index.html").toString(), new RegExp(`<meta name="morvath-version" content="${version}">`));
  assert.match(read("index.html").toString(), new RegExp(`"url":"morvath\\.${version}\\.wasm","bytes":${files.module.bytes}`));
  assert.match(read("sw.js").toString(), new RegExp(`const VERSION = "${version}";`));
  assert.ok(read(files.script.url).toString().startsWith(`var MORVATH_SCRIPT_VERSION="${version}";`));
  for (const part of ["module", "data"]) {
    const bytes = read(files[part].url);
    assert.equal(bytes.length, files[part].bytes);
    assert.ok(bytes.includes(MARKER + version), `${part} carries the version`);
    assert.ok(!bytes.includes(MARKER + "000000000000"), `${part} has no unwritten marker left`);
  }
  for (const name of fs.readdirSync(siteDir)) {
    if (/\.(br|gz|png)$/.test(name) || name === "version.json") continue;
    const raw = read(name);
    assert.deepEqual(zlib.brotliDecompressSync(read(name + ".br")), raw, name + ".br");
    assert.deepEqual(zlib.gunzipSync(read(name + ".gz")), raw, name + ".gz");
  }
});

test("a second version keeps the files of the one before and removes older ones and anything else", () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-site-"));
  try {
    fs.writeFileSync(path.join(out, "icon-of-an-older-build.png"), "");
    const made = ["one", "two", "three"].map((salt) => makeSite({ build: webDir, out, salt, compress: false }).version);
    assert.ok(!fs.existsSync(path.join(out, "icon-of-an-older-build.png")), "what the site no longer ships goes");
    assert.equal(new Set(made).size, 3, "each salt is another version");
    const kept = new Set(fs.readdirSync(out).map((n) => /^morvath\.([0-9a-f]{12})\./.exec(n)?.[1]).filter(Boolean));
    assert.deepEqual([...kept].sort(), [made[1], made[2]].sort());
    assert.deepEqual(versionOf(out).previous, made[1]);
    // The same build made again is the same version and still keeps the one before.
    assert.equal(makeSite({ build: webDir, out, salt: "three", compress: false }).version, made[2]);
    assert.equal(versionOf(out).previous, made[1]);
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
});

test("a module without its version marker is refused", () => {
  const build = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-build-"));
  try {
    for (const f of ["morvath.js", "morvath.data"]) fs.copyFileSync(path.join(webDir, f), path.join(build, f));
    fs.writeFileSync(path.join(build, "morvath.wasm"), Buffer.from("\0asm not a module of ours"));
    assert.throws(() => makeSite({ build, out: path.join(build, "site"), compress: false }), /morvath\.wasm carries no version marker/);
  } finally {
    fs.rmSync(build, { recursive: true, force: true });
  }
});

test("comments and indentation leave the page, code and addresses stay", () => {
  const page = '<!-- about -->\n<p>\n  // a note\n  var a = "http://x/y"; // kept\n  /* gone\n  too */\n  b();\n</p>\n';
  assert.equal(stripComments(page), '<p>\nvar a = "http://x/y"; // kept\nb();\n</p>\n');
});

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      })
      .on("error", reject);
  });
}

test("the server sends the copy the browser accepts, with an ETag, the right cache rule and 304s", async () => {
  const { server, url } = await startServer({ dir: siteDir, port: 0 });
  try {
    const { files } = versionOf(siteDir);
    const raw = fs.readFileSync(path.join(siteDir, files.module.url));
    const cases = [
      { accept: "gzip, deflate, br", encoding: "br", decode: zlib.brotliDecompressSync },
      { accept: "gzip", encoding: "gzip", decode: zlib.gunzipSync },
      { accept: "br;q=0, gzip", encoding: "gzip", decode: zlib.gunzipSync },
      { accept: "", encoding: undefined, decode: (b) => b },
    ];
    const etags = new Set();
    for (const c of cases) {
      const r = await get(url + files.module.url, { "Accept-Encoding": c.accept });
      assert.equal(r.status, 200, c.accept);
      assert.equal(r.headers["content-encoding"], c.encoding, c.accept);
      assert.equal(r.headers["content-type"], "application/wasm");
      assert.equal(r.headers["vary"], "Accept-Encoding");
      assert.equal(r.headers["cache-control"], "public, max-age=31536000, immutable", "a versioned name never changes");
      assert.deepEqual(c.decode(r.body), raw, c.accept);
      etags.add(r.headers.etag);
      const again = await get(url + files.module.url, { "Accept-Encoding": c.accept, "If-None-Match": r.headers.etag });
      assert.equal(again.status, 304, c.accept);
      assert.equal(again.body.length, 0);
    }
    assert.equal(etags.size, 3, "each encoding is its own ETag");
    const page = await get(url, { "Accept-Encoding": "br" });
    assert.equal(page.headers["cache-control"], "no-cache", "the page is asked after every time");
    assert.ok(page.headers["last-modified"]);
    assert.equal((await get(url, { "If-None-Match": 'W/"other", ' + page.headers.etag, "Accept-Encoding": "br" })).status, 304);
    assert.equal((await get(url + "manifest.webmanifest")).headers["content-type"], "application/manifest+json");
    assert.equal((await get(url + "..%2F..%2Fetc%2Fpasswd")).status, 403);
    assert.equal((await get(url + "no-such-file.js")).status, 404);
  } finally {
    server.close();
  }
});

// The standard streams bring the whole locale machinery with them, the month names of its calendar
// facets among its tables; the page's code does without them (README, "In the browser"). The headless
// driver for node prints through std::cout, so it shows the check can find them.
test("the page's module carries no standard streams", () => {
  const LOCALE_TABLES = ["January", "%m/%d/%y"];
  const carries = (file) => {
    const bytes = fs.readFileSync(file);
    return LOCALE_TABLES.filter((text) => bytes.includes(Buffer.from(text)));
  };
  assert.deepEqual(carries(path.join(webDir, "node/morvath-headless.wasm")), LOCALE_TABLES, "the driver's streams are found");
  assert.deepEqual(carries(path.join(webDir, "morvath.wasm")), [], "the page's module has none");
});
