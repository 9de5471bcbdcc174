// A small static file server for the browser build: `node tools/web/serve.mjs [--dir build-web/site]
// [--port 8080] [--host 127.0.0.1] [--all-interfaces]`.
//
// It serves one folder and nothing outside it, with the types a browser needs (application/wasm lets it
// compile WebAssembly while downloading). Where the build wrote a compressed copy beside a file
// (name.br, name.gz) and the browser accepts that encoding, the copy is sent with Content-Encoding
// (brotli first). Every answer carries an ETag (a hash of the bytes sent) and Last-Modified, and a
// request that names the ETag it holds gets 304 Not Modified. Files whose names carry the build's
// content version (morvath.0123456789ab.wasm) never change, so browsers may keep them for a year without
// asking; everything else (the page, the service worker, the manifest) is revalidated on every load.
//
// By default it listens on the loopback address only; --all-interfaces (0.0.0.0) lets a phone on the same
// network open it. Such a page is plain http and so not a "secure context": the game then runs without
// its service worker (no offline play, no installing), the system clipboard and notifications. Port 0
// takes any free port. The line "serving DIR at URL" is printed once listening (tests read it).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import crypto from "node:crypto";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".txt": "text/plain; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".ico": "image/x-icon",
};
// A content version in the name: a dot, twelve hexadecimal digits, a dot.
const VERSIONED = /\.[0-9a-f]{12}\.[a-z]+$/;
const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];

// The encodings a request accepts (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// ETags by file, recomputed when a file's size or time changes.
const etags = new Map();
function etagOf(file, st) {
  const key = `${st.size}:${st.mtimeMs}`;
  const known = etags.get(file);
  if (known && known.key === key) return known.etag;
  const etag = `"${crypto.createHash("sha256").update(fs.readFileSync(file)).digest("base64url").slice(0, 22)}"`;
  etags.set(file, { key, etag });
  return etag;
}

function statFile(file) {
  try {
    const st = fs.statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// `dir` may be swapped while serving (setDir), as a deployment replaces its files.
export function startServer({ dir, host = "127.0.0.1", port = 0 }) {
  let root = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end("bad address");
      return;
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end("only GET and HEAD");
      return;
    }
    if (pathname.endsWith("/")) pathname += "index.html";
    const file = path.resolve(root, "." + pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("outside the served folder");
      return;
    }
    const st = statFile(file);
    if (!st) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found: " + pathname);
      return;
    }
    let sent = file, sentStat = st, encoding = null;
    const accepts = accepted(req.headers["accept-encoding"]);
    for (const [name, suffix] of ENCODINGS) {
      const copy = statFile(file + suffix);
      if (accepts.has(name) && copy) {
        sent = file + suffix;
        sentStat = copy;
        encoding = name;
        break;
      }
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      ETag: etagOf(sent, sentStat),
      "Last-Modified": st.mtime.toUTCString(),
      "Cache-Control": VERSIONED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      Vary: "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    const held = String(req.headers["if-none-match"] || "")
      .split(",")
      .map((t) => t.trim().replace(/^W\//, ""));
    if (held.includes(headers.ETag)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Length"] = sentStat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else fs.createReadStream(sent).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      const shown = host === "0.0.0.0" ? "127.0.0.1" : host;
      resolve({
        server,
        url: `http://${shown}:${actual}/`,
        port: actual,
        setDir: (d) => {
          root = fs.realpathSync(d);
        },
      });
    });
  });
}

function lanAddresses() {
  const out = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === "IPv4" && !a.internal) out.push(a.address);
  return out;
}

async function main(argv) {
  let dir = "build-web/site", host = "127.0.0.1", port = 8080;
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === "--dir") dir = value();
    else if (a === "--port") port = Number(value());
    else if (a === "--host") host = value();
    else if (a === "--all-interfaces") host = "0.0.0.0";
    else throw new Error(`unknown option ${a} (options: --dir DIR, --port N, --host ADDRESS, --all-interfaces)`);
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error("--port: a number from 0 to 65535");
  if (!fs.existsSync(path.join(dir, "index.html"))) throw new Error(`${dir}/index.html is missing: build the web preset first`);
  const { url } = await startServer({ dir, host, port });
  console.log(`serving ${dir} at ${url}`);
  if (host === "0.0.0.0") {
    for (const a of lanAddresses()) console.log(`  on this network: http://${a}:${new URL(url).port}/`);
    console.log("  (plain http: there the page runs without offline play and installing, the clipboard and notifications)");
  }
  console.log("Press Ctrl+C to stop.");
}

if (import.meta.url === `file://${process.argv[1]}`) {
  main(process.argv.slice(2)).catch((e) => {
    console.error(`serve: ${e.message}`);
    // A port another program holds: say how to choose another.
    if (e.code === "EADDRINUSE") console.error(`serve: port ${e.port} is taken by another program; choose another with --port N (./play --web --port 9000), or 0 for any free one`);
    process.exit(2);
  });
}
