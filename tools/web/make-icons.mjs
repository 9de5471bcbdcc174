// The page's icons, drawn from the game's own look: `node tools/web/make-icons.mjs OUT_DIR`.
//
// A small board seen from above, as the game shows one: the orange brick wall around the blue checked
// floor (render/Textures.cpp's "orangeWall" and "blue"), a crate and a trap, the green stairs, the hero in
// his red cap and Morvath in his purple robe with yellow eyes (render/CharacterRig.cpp), on the deep blue
// behind the menu's board. Flat colours only (a PNG of few colours is a small download). Writes
//   icon-192.png, icon-512.png       the board on a rounded tile (purpose "any")
//   icon-maskable-192.png            full bleed, the board inside the central circle that every mask keeps
//   apple-touch-icon.png (180 px)    full bleed: iOS rounds the corners itself
//   favicon-32.png                   the board alone, at tab size
// PNGs are encoded here (zlib from node), so nothing is downloaded and no image library is needed.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// The game's colours, linear 0..1 as in the renderer's sources.
const C = {
  backdrop: [0.13, 0.2, 0.33], // the deep blue behind the menu's board
  brick: [0.9, 0.48, 0.18],
  mortar: [0.85, 0.8, 0.7],
  floorLight: [0.45, 0.66, 0.92],
  floorDark: [0.28, 0.45, 0.78],
  wood: [0.72, 0.52, 0.3],
  woodFrame: [0.5, 0.33, 0.18],
  trap: [0.6, 0.12, 0.1],
  spike: [0.85, 0.85, 0.9],
  stairs: [0.3, 0.85, 0.4],
  cap: [0.9, 0.2, 0.15],
  skin: [0.98, 0.8, 0.64],
  robe: [0.45, 0.2, 0.55],
  eye: [0.95, 0.85, 0.1],
};

// --- shapes: signed distances in icon units (the icon spans -1..1 on both axes, y down)
const box = (x, y, cx, cy, hw, hh, r = 0) => {
  const qx = Math.abs(x - cx) - hw + r, qy = Math.abs(y - cy) - hh + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
};
const circle = (x, y, cx, cy, r) => Math.hypot(x - cx, y - cy) - r;
// Negative inside the triangle (a, b, c); the largest of the three edge distances, which is all the
// anti-aliasing needs.
const triangle = (x, y, ax, ay, bx, by, cx, cy) => {
  const orientation = Math.sign((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
  const outside = (px, py, qx, qy) => (orientation * ((qx - px) * (y - py) - (qy - py) * (x - px))) / -Math.hypot(qx - px, qy - py);
  return Math.max(outside(ax, ay, bx, by), outside(bx, by, cx, cy), outside(cx, cy, ax, ay));
};

// The board: 5 × 5 cells inside a wall, centred, `half` its half width in icon units.
function boardColour(x, y, half) {
  const wall = half * 0.16;
  const inner = half - wall;
  const d = box(x, y, 0, 0, half, half, half * 0.08);
  if (d > 0) return null;
  if (box(x, y, 0, 0, inner, inner) > 0) {
    // Bricks: courses along the wall, the joints in mortar.
    const course = wall / 2;
    const along = Math.abs(x) > Math.abs(y) ? y : x;
    const across = Math.abs(x) > Math.abs(y) ? Math.abs(x) : Math.abs(y);
    const row = Math.floor((across - inner) / course);
    const shift = row % 2 ? course : 0;
    const lx = ((along + shift + 10) % (course * 2)) / (course * 2);
    const ly = ((across - inner) % course) / course;
    return lx < 0.08 || ly < 0.12 ? C.mortar : C.brick;
  }
  const n = 5;
  const cell = (2 * inner) / n;
  const col = Math.min(n - 1, Math.floor((x + inner) / cell));
  const row = Math.min(n - 1, Math.floor((y + inner) / cell));
  const cx = -inner + (col + 0.5) * cell, cy = -inner + (row + 0.5) * cell;
  const at = (c, r) => col === c && row === r;
  const u = cell / 2;
  let colour = (col + row) % 2 ? C.floorDark : C.floorLight;
  if (box(x, y, cx, cy, u, u) > -u * 0.06) colour = shade(colour, 0.85); // the cell lines
  // The stairs in the top right: steps of green, darker towards the top.
  if (at(4, 0)) {
    const step = Math.floor(((y - (cy - u)) / cell) * 4);
    return shade(C.stairs, 0.65 + 0.12 * step);
  }
  // A crate and a trap.
  if (at(2, 1) || at(1, 3)) {
    if (box(x, y, cx, cy, u * 0.92, u * 0.92) > 0) return colour;
    const border = -box(x, y, cx, cy, u * 0.92, u * 0.92);
    const diag = Math.abs(x - cx - (y - cy)) / Math.SQRT2;
    return border < u * 0.2 || diag < u * 0.12 ? C.woodFrame : C.wood;
  }
  if (at(3, 3)) {
    const border = -box(x, y, cx, cy, u * 0.9, u * 0.9);
    if (border < 0) return colour;
    if (border < u * 0.1) return C.trap;
    const sx = ((x - cx + u) / (u * 2)) * 3, sy = ((y - cy + u) / (u * 2)) * 3;
    const dx = (sx % 1) - 0.5, dy = (sy % 1) - 0.5;
    return Math.hypot(dx, dy) < 0.28 ? C.spike : shade(C.trap, 0.7);
  }
  // The hero in the bottom left, Morvath two cells above him.
  if (at(0, 4)) {
    if (circle(x, y, cx, cy + u * 0.08, u * 0.62) < 0) {
      if (circle(x, y, cx, cy - u * 0.12, u * 0.5) < 0) return y < cy - u * 0.1 ? C.cap : shade(C.cap, 0.8);
      return C.skin;
    }
    return colour;
  }
  if (at(3, 2)) {
    if (circle(x, y, cx - u * 0.18, cy - u * 0.15, u * 0.13) < 0 || circle(x, y, cx + u * 0.18, cy - u * 0.15, u * 0.13) < 0) return C.eye;
    if (triangle(x, y, cx, cy - u * 0.95, cx - u * 0.85, cy + u * 0.85, cx + u * 0.85, cy + u * 0.85) < 0) return C.robe;
    return colour;
  }
  // The run the hero is about to make: a pale trail up the left column.
  if (col === 0 && row >= 1 && row <= 3 && Math.abs(x - cx) < u * 0.14) return shade(colour, 1.35);
  return colour;
}

const shade = (c, k) => c.map((v) => Math.min(1, v * k));

// The whole icon at one point: `tile` rounds the background (an icon with transparent corners), `half` is
// the board's half width.
function iconColour(x, y, { half, tile }) {
  if (tile && box(x, y, 0, 0, 1, 1, 0.36) > 0) return null;
  const b = boardColour(x, y, half);
  if (b) return b;
  return C.backdrop;
}

// Each pixel from 4 × 4 samples, kept to a few colours so the PNG can use a palette: the two colours most
// of its samples show, mixed in steps of a quarter, and its coverage in quarters too.
function render(size, options) {
  const samples = 4;
  const px = Buffer.alloc(size * size * 4);
  for (let j = 0; j < size; ++j) {
    for (let i = 0; i < size; ++i) {
      const counts = new Map();
      let covered = 0;
      for (let sj = 0; sj < samples; ++sj) {
        for (let si = 0; si < samples; ++si) {
          const x = ((i + (si + 0.5) / samples) / size) * 2 - 1;
          const y = ((j + (sj + 0.5) / samples) / size) * 2 - 1;
          const c = iconColour(x, y, options);
          if (!c) continue;
          covered += 1;
          const key = c.join();
          counts.set(key, { c, n: (counts.get(key)?.n || 0) + 1 });
        }
      }
      const o = 4 * (j * size + i);
      if (!covered) continue;
      const [first, second] = [...counts.values()].sort((a, b) => b.n - a.n);
      const share = second ? Math.round((4 * first.n) / (first.n + second.n)) / 4 : 1;
      for (let k = 0; k < 3; ++k) {
        const v = second ? first.c[k] * share + second.c[k] * (1 - share) : first.c[k];
        px[o + k] = Math.round(v * 255);
      }
      px[o + 3] = Math.round((Math.round((4 * covered) / (samples * samples)) / 4) * 255);
    }
  }
  return px;
}

// --- PNG, each row with the filter that leaves the smallest sum.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function filteredRows(size, bytesPerPixel, pixelBytes) {
  const stride = size * bytesPerPixel;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < size; ++y) {
    const row = pixelBytes.subarray(y * stride, (y + 1) * stride);
    let best = null;
    // A palette's indices have no order to predict from: those rows stay unfiltered.
    for (let filter = 0; filter <= (bytesPerPixel === 1 ? 0 : 4); ++filter) {
      const out = Buffer.alloc(stride + 1);
      out[0] = filter;
      let sum = 0;
      for (let i = 0; i < stride; ++i) {
        const a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0, b = previous[i], c = i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
        let predicted = 0;
        if (filter === 1) predicted = a;
        else if (filter === 2) predicted = b;
        else if (filter === 3) predicted = (a + b) >> 1;
        else if (filter === 4) {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        const v = (row[i] - predicted) & 0xff;
        out[i + 1] = v;
        sum += v < 128 ? v : 256 - v;
      }
      if (!best || sum < best.sum) best = { out, sum };
    }
    rows.push(best.out);
    previous = row;
  }
  return Buffer.concat(rows);
}

// 8-bit RGBA in; a palette image when it has at most 256 colours (transparency in its tRNS chunk), else
// RGBA.
export function encodePng(size, rgba) {
  const palette = new Map();
  for (let i = 0; i < rgba.length && palette.size <= 256; i += 4) {
    const key = rgba.readUInt32BE(i);
    if (!palette.has(key)) palette.set(key, palette.size);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  const chunks = [];
  let data;
  if (palette.size <= 256) {
    header[9] = 3;
    const plte = Buffer.alloc(palette.size * 3), trns = Buffer.alloc(palette.size);
    for (const [key, index] of palette) {
      plte[index * 3] = key >>> 24;
      plte[index * 3 + 1] = (key >>> 16) & 0xff;
      plte[index * 3 + 2] = (key >>> 8) & 0xff;
      trns[index] = key & 0xff;
    }
    const indices = Buffer.alloc(size * size);
    for (let p = 0; p < size * size; ++p) indices[p] = palette.get(rgba.readUInt32BE(p * 4));
    chunks.push(chunk("PLTE", plte));
    if (trns.some((a) => a !== 255)) chunks.push(chunk("tRNS", trns));
    data = filteredRows(size, 1, indices);
  } else {
    header[9] = 6;
    data = filteredRows(size, 4, rgba);
  }
  const idat = zlib.deflateSync(data, { level: 9, memLevel: 9 });
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    ...chunks,
    chunk("IDAT", idat),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The maskable icon's board fits the circle of 40 % of the size that every mask keeps.
export const ICONS = [
  { file: "icon-192.png", size: 192, half: 0.74, tile: true },
  { file: "icon-512.png", size: 512, half: 0.74, tile: true },
  { file: "icon-maskable-192.png", size: 192, half: 0.54, tile: false },
  { file: "apple-touch-icon.png", size: 180, half: 0.7, tile: false },
  { file: "favicon-32.png", size: 32, half: 1, tile: false },
];

// Drawn once per process (a 512 px icon takes about a second).
const drawn = new Map();
export function renderIcon(icon) {
  const key = JSON.stringify(icon);
  if (!drawn.has(key)) drawn.set(key, encodePng(icon.size, render(icon.size, icon)));
  return drawn.get(key);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const out = process.argv[2];
  if (!out) {
    console.error("usage: node tools/web/make-icons.mjs OUT_DIR");
    process.exit(2);
  }
  fs.mkdirSync(out, { recursive: true });
  for (const icon of ICONS) {
    const png = renderIcon(icon);
    fs.writeFileSync(path.join(out, icon.file), png);
    console.log(`${icon.file}: ${icon.size} px, ${png.length} bytes`);
  }
}
