// Figures of the browser build, one key=value line each (make bench-web):
//   download     what a player's browser fetches, gzip-compressed as a server sends it, in all and
//                per file kind; the goal is 15 MB
//   first_frame  from navigation to the first frame drawn in headless Chromium (SwiftShader),
//                the median of three fresh loads; the goal is 4 s
//   startup      the game bench's start-up to the drop scene's first interactive frame (engine,
//                letter meshes and soft bodies, scene), wasm against native
//   frame        the game bench's headless frame with 40 letters in wasm, as a ratio to the same
//                bench run natively in the same run (bench_game)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.join(root, 'build/web');
const nativeBench = path.join(root, 'build/release/bench/game/bench_game');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(path.join(root, 'tests/web/serve.mjs'));

const kb = (n) => (n / 1024).toFixed(0);
const mb = (n) => (n / (1024 * 1024)).toFixed(2);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// ---- download size -------------------------------------------------------------------------
const kinds = { page: ['jellyword.html', 'jellyword.js'], wasm: ['jellyword.wasm'], data: ['jellyword.data'],
  sounds: fs.readdirSync(path.join(webDir, 'sounds')).map((f) => `sounds/${f}`) };
let total = 0, totalRaw = 0;
const parts = [];
for (const [kind, files] of Object.entries(kinds)) {
  let gz = 0, raw = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(webDir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  total += gz;
  totalRaw += raw;
  parts.push(`${kind}_kb=${kb(gz)}`);
}
console.log(`download mb_gzip=${mb(total)} mb_raw=${mb(totalRaw)} goal_mb=15 ${parts.join(' ')}`);

// ---- the browser ---------------------------------------------------------------------------
const server = await serve(webDir, '127.0.0.1', 0);
const base = `http://127.0.0.1:${server.address().port}`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });

try {
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844 });
    await page.goto(`${base}/jellyword.html`);
    await page.waitForFunction(() => typeof Module === 'object' && Module.jwFirstFrameAt, { timeout: 60000, polling: 50 });
    firsts.push(await page.evaluate(() => Module.jwFirstFrameAt));
    await context.close();
  }
  console.log(`first_frame ms=${median(firsts).toFixed(0)} goal_ms=4000 runs=${firsts.map((t) => t.toFixed(0)).join(',')}`);

  // ---- the 40-letter frame, wasm against native ----------------------------------------------
  const parse = (text) => {
    const out = {};
    for (const line of text.split('\n')) {
      const m = /^frame letters=40 state=(\w+) ms=([\d.]+)/.exec(line.trim());
      if (m) out[m[1]] = Number(m[2]);
    }
    return out;
  };
  const nativeText = fs.existsSync(nativeBench) ? execFileSync(nativeBench, { encoding: 'utf8' }) : '';
  const native = parse(nativeText);
  const startupMs = (text) => Number((/^startup ms=(\d+)/m.exec(text) || [])[1]);
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(`${base}/bench/bench_game_web.html`);
  const end = Date.now() + 300000;
  while (!lines.some((l) => l.startsWith('peak_memory')) && Date.now() < end) await new Promise((r) => setTimeout(r, 500));
  const web = parse(lines.join('\n'));
  // The engine, the letters' meshes and soft bodies (GLU's tessellator at start-up), the scene.
  const webStartup = startupMs(lines.join('\n')), nativeStartup = startupMs(nativeText);
  console.log(`startup web_ms=${webStartup} native_ms=${nativeStartup || 'na'} ratio=${nativeStartup ? (webStartup / nativeStartup).toFixed(2) : 'na'}`);
  for (const state of ['settling', 'resting', 'landing']) {
    if (web[state] === undefined) {
      console.log(`frame letters=40 state=${state} error=no_web_figure`);
      continue;
    }
    const ratio = native[state] ? (web[state] / native[state]).toFixed(2) : 'na';
    console.log(`frame letters=40 state=${state} web_ms=${web[state].toFixed(2)} native_ms=${native[state] ?? 'na'} ratio=${ratio}`);
  }
} finally {
  await browser.close();
  server.close();
}
