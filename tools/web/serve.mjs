// A small static file server for the browser build: `node tools/web/serve.mjs [--dir build-web]
// [--port 8080] [--host 127.0.0.1] [--all-interfaces]`.
//
// It serves one folder and nothing outside it, with the types a browser needs for WebAssembly
// (application/wasm lets it compile while downloading), and asks browsers not to cache, so a rebuild
// shows on the next reload. By default it listens on the loopback address only; --all-interfaces
// (0.0.0.0) lets a phone on the same network open it. Such a page is plain http and so not a "secure
// context": the game then does without the system clipboard and notifications. Port 0 takes any free
// port. The line "serving DIR at URL" is printed once listening (tests read it).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".txt": "text/plain; charset=utf-8",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

export function startServer({ dir, host = "127.0.0.1", port = 0 }) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end("bad address");
      return;
    }
    if (pathname.endsWith("/")) pathname += "index.html";
    const file = path.resolve(root, "." + pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("outside the served folder");
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found: " + pathname);
        return;
      }
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      const shown = host === "0.0.0.0" ? "127.0.0.1" : host;
      resolve({ server, url: `http://${shown}:${actual}/` });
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
  let dir = "build-web", host = "127.0.0.1", port = 8080;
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
    console.log("  (plain http: the clipboard and notifications are not available to the page there)");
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
