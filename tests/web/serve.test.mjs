// The browser build's server (tools/web/serve.mjs) on a port another program holds: it stops with a
// message that says how to choose another port, instead of a bare EADDRINUSE.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

// Not from support.mjs, which loads the browser's driver: this test needs only node.
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

test("a taken port is named, with the option that chooses another", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "morvath-serve-"));
  fs.writeFileSync(path.join(dir, "index.html"), "<!doctype html>");
  const holder = net.createServer();
  await new Promise((resolve) => holder.listen(0, "127.0.0.1", resolve));
  const port = holder.address().port;
  try {
    const r = spawnSync(process.execPath, [path.join(repoRoot, "tools/web/serve.mjs"), "--dir", dir, "--port", String(port)], {
      encoding: "utf8",
      timeout: 30000,
    });
    assert.equal(r.status, 2, r.stderr);
    assert.match(r.stderr, new RegExp(`port ${port} is taken by another program`));
    assert.match(r.stderr, /--port N/);
  } finally {
    holder.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
