// The browser build played in headless Chromium through real browser input (touch, mouse), one
// case per run: node browser_test.mjs --case NAME --web-dir build/web --out DIR.
// Each case opens the page in a fresh browser profile, so saved data never leaks between them.
// Screenshots go to DIR. Exit codes: 0 passed, 1 failed, 77 skipped (no web build or browser).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { serve } from './serve.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const webDir = path.resolve(args['web-dir'] || 'build/web');
const outDir = path.resolve(args.out || 'build/web-test-output');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}
if (!fs.existsSync(path.join(webDir, 'jellyword.html'))) skip(`${webDir}/jellyword.html: no web build (make web)`);
if (!fs.existsSync(chromium)) skip(`${chromium}: no browser (make web installs it)`);
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('puppeteer-core is not installed (make web runs npm ci in tests/web)');
}
fs.mkdirSync(outDir, { recursive: true });

// ---- helpers -------------------------------------------------------------------------------

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, fn, timeoutMs = 30000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await fn();
    if (last) return last;
    await sleep(everyMs);
  }
  throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
}

// Opens the game in a fresh profile; resolves once its first frame is drawn.
async function openGame(browser, { query = '', viewport = { width: 390, height: 844 } } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(`${baseUrl}/jellyword.html${query}`);
  await waitFor('the first frame', () => page.evaluate(() => typeof Module === 'object' && !!Module.jwFirstFrameAt), 60000);
  return { page, context, log };
}

const probe = (page, objectPath) =>
  page.evaluate((p) => JSON.parse(Module.ccall('jw_web_probe', 'string', ['string'], [p])), objectPath);
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('jw_web_state', 'string', [], [])));

// The engine's rectangles are drawable pixels from the bottom left; the page's are CSS pixels
// from the top left.
async function cssPoint(page, rect, fx = 0.5, fy = 0.5) {
  const { scale, height } = await page.evaluate(() => ({
    scale: Module.canvas.width / Module.canvas.clientWidth, height: Module.canvas.height }));
  return { x: (rect[0] + rect[2] * fx) / scale, y: (height - (rect[1] + rect[3] * fy)) / scale };
}

async function tapObject(page, objectPath) {
  const o = await waitFor(`${objectPath} on screen`, async () => {
    const p = await probe(page, objectPath);
    return p.found && p.active && p.rect ? p : null;
  });
  const at = await cssPoint(page, o.rect);
  await page.touchscreen.tap(at.x, at.y);
  return o;
}

// A screenshot that is more than a flat fill: many colours, spread over the frame.
async function screenshotStats(page, name) {
  const file = path.join(outDir, `${name}.png`);
  const png = await page.screenshot({ path: file });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sumSq = 0, n = 0;
    for (let i = 0; i < d.length; i += 4 * 37) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      const l = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
      sum += l; sumSq += l * l; n++;
    }
    const mean = sum / n;
    return { colours: colours.size, spread: Math.sqrt(sumSq / n - mean * mean) };
  }, Buffer.from(png).toString('base64'));
  console.log(`screenshot ${file}: ${stats.colours} colours, luminance spread ${stats.spread.toFixed(1)}`);
  return stats;
}

function expect(ok, message) {
  if (!ok) throw new Error(message);
}

function inside(inner, outer, slack = 1) {
  return inner[0] >= outer[0] - slack && inner[1] >= outer[1] - slack &&
    inner[0] + inner[2] <= outer[0] + outer[2] + slack && inner[1] + inner[3] <= outer[1] + outer[3] + slack;
}

const kCards = ['Drop', 'Slingshot', 'Launcher', 'Tap'].map((c) => `Canvas/Safe/Mechanics/${c}`);

// The page hidden (or shown again), as a phone does when the player switches apps.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Opens level 1 of the drag-and-drop mechanic from the menu, as a player does.
async function openDropLevel(browser, options) {
  const game = await openGame(browser, options);
  await tapObject(game.page, kCards[0]);
  await waitFor('the drop scene', async () => (await probe(game.page, 'Levels')).found);
  return game;
}

// ---- cases ---------------------------------------------------------------------------------

const cases = {
  // The page loads and the menu shows its four cards, drawn (the screenshot is no flat fill).
  async menu(browser) {
    const { page, log } = await openGame(browser);
    for (const card of kCards) {
      const c = await probe(page, card);
      expect(c.found && c.active, `${card}: not shown (${JSON.stringify(c)})`);
    }
    await sleep(500);
    const stats = await screenshotStats(page, 'menu-390x844');
    expect(stats.colours > 50 && stats.spread > 10, `the menu screenshot looks blank: ${JSON.stringify(stats)}`);
    const errors = log.filter((l) => /pageerror|\[error\]/.test(l));
    expect(errors.length === 0, `the page logged errors:\n${errors.join('\n')}`);
    // A tab is not closed by the game: Esc on the menu offers no quit.
    await page.keyboard.press('Escape');
    await sleep(500);
    const quit = await probe(page, 'Canvas/Quit');
    expect(quit.found && !quit.active, `Esc on the menu opened the quit panel in a browser (${JSON.stringify(quit)})`);
  },

  // A tap on the first card opens its level 1; a drag and release throws a letter, and the moves
  // board counts one down; Esc pauses and a second Esc resumes.
  async throw(browser) {
    const { page } = await openDropLevel(browser);
    const title = await waitFor('the level title', async () => {
      const t = await probe(page, 'Canvas/Title');
      return t.found && t.active && t.text ? t.text : null;
    });
    expect(/\b1\b/.test(title), `the first card opened "${title}", not level 1`);
    await screenshotStats(page, 'drop-level-1');
    await tapObject(page, 'Canvas/Screens/Start/Card/Play');
    const movesBefore = await waitFor('the moves board', async () => {
      const m = await probe(page, 'Spawner/Moves');
      return m.found && m.active && /^\d+$/.test(m.text || '') ? Number(m.text) : null;
    });
    await sleep(1000);  // the start screen fades out
    const area = await probe(page, 'Canvas/Press Area');
    const from = await cssPoint(page, area.rect, 0.5, 0.6);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) {
      await page.mouse.move(from.x + 6 * i, from.y);
      await sleep(30);
    }
    await page.mouse.up();
    const movesAfter = await waitFor('the moves board to count down', async () => {
      const m = await probe(page, 'Spawner/Moves');
      return Number(m.text) < movesBefore ? Number(m.text) : null;
    }, 10000);
    expect(movesAfter === movesBefore - 1, `moves went from ${movesBefore} to ${movesAfter}`);
    await sleep(800);
    await screenshotStats(page, 'drop-after-throw');
    // Esc (a phone's back) opens the pause panel and a second Esc resumes, as on the desktop.
    await page.keyboard.press('Escape');
    await waitFor('the pause panel after Esc', async () => (await probe(page, 'Canvas/Pause')).active, 10000);
    await page.keyboard.press('Escape');
    await waitFor('play again after a second Esc', async () => !(await probe(page, 'Canvas/Pause')).active, 10000);
  },

  // The bot plays in the page from the query string and reports as it does on the desktop.
  async bot(browser) {
    const { page, log } = await openGame(browser, { query: '?autoplay=drop&levels=1-3&seed=1' });
    await waitFor('the bot to finish', () => log.some((l) => /^won \d+ of \d+/.test(l)), 240000, 500);
    const line = log.find((l) => /^won \d+ of \d+/.test(l));
    console.log(log.filter((l) => /^level \d+/.test(l)).join('\n'));
    expect(line.startsWith('won 3 of 3'), `the bot reported "${line}"`);
    await screenshotStats(page, 'bot-after-3-levels');
  },

  // A phone in portrait with a notch and a home bar, and a wide window with side insets: every
  // panel the menu keeps in the safe area stays inside it. The phone is then turned to landscape
  // (the notch moves to a side) and the window made smaller: the panels follow the new safe area.
  async safearea(browser) {
    const views = [
      { name: 'phone-390x844', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        insets: '47,0,34,0',
        then: { name: 'phone-turned-844x390', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
          insets: '0,47,21,47' } },
      { name: 'desktop-1280x800', viewport: { width: 1280, height: 800 }, insets: '0,44,21,44',
        then: { name: 'desktop-resized-900x700', viewport: { width: 900, height: 700 }, insets: '0,44,21,44' } },
    ];
    for (const view of views) {
      const { page, context } = await openGame(browser, { query: `?safe-insets=${view.insets}`, viewport: view.viewport });
      await sleep(300);
      await expectPanelsInsideSafeArea(page, view);
      // The page's notch moves with the turn; the engine reads it again on the resize.
      await page.evaluate((insets) => {
        document.getElementById('safe').style.padding = insets.split(',').map((v) => `${v}px`).join(' ');
      }, view.then.insets);
      await page.setViewport(view.then.viewport);
      const ratio = Math.min(view.then.viewport.deviceScaleFactor || 1, 2);
      await waitFor(`${view.then.name}: the screen resized`, async () => {
        const s = await state(page);
        return s.screen[0] === Math.round(view.then.viewport.width * ratio) && s.screen[1] === Math.round(view.then.viewport.height * ratio);
      }, 10000);
      await sleep(300);
      await expectPanelsInsideSafeArea(page, view.then);
      await context.close();
    }
  },
};

// The canvas fills the view at the capped pixel ratio, the engine's safe area is the page's
// insets, and every panel the menu keeps in the safe area lies inside it.
async function expectPanelsInsideSafeArea(page, view) {
  const s = await state(page);
  const [top, right, bottom, left] = view.insets.split(',').map(Number);
  const { scale, width, height } = await page.evaluate(() => ({
    scale: Module.canvas.width / Module.canvas.clientWidth, width: Module.canvas.width, height: Module.canvas.height }));
  const ratio = Math.min(view.viewport.deviceScaleFactor || 1, 2);
  expect(Math.abs(scale - ratio) < 0.01, `${view.name}: canvas at ${scale}x, expected ${ratio}x`);
  expect(width === Math.round(view.viewport.width * ratio) && height === Math.round(view.viewport.height * ratio),
    `${view.name}: canvas ${width}x${height} does not fill the view`);
  const expected = [left * scale, bottom * scale, width - (left + right) * scale, height - (top + bottom) * scale];
  expect(s.safe.every((v, i) => Math.abs(v - expected[i]) <= 1),
    `${view.name}: engine safe area ${JSON.stringify(s.safe)}, expected ${JSON.stringify(expected)}`);
  const panels = [...kCards, 'Canvas/Safe/Wallet', 'Canvas/Safe/Btn_sound', 'Canvas/Safe/Btn_vibro'];
  for (const panel of panels) {
    const p = await probe(page, panel);
    expect(p.found && p.rect, `${view.name}: ${panel} not found`);
    expect(inside(p.rect, s.safe), `${view.name}: ${panel} at ${JSON.stringify(p.rect)} leaves the safe area ${JSON.stringify(s.safe)}`);
  }
  await screenshotStats(page, `menu-${view.name}`);
}

Object.assign(cases, {
  // A won level is saved to the browser's storage: after a reload the menu's card offers level 2.
  // The bot wins level 1 (it keeps progress out of the saved data itself); a tap on Next saves it.
  async reload(browser) {
    const { page, log } = await openGame(browser, { query: '?autoplay=drop&levels=1-1&seed=1' });
    await waitFor('the bot to win level 1', () => log.some((l) => /^won 1 of 1/.test(l)), 120000, 250);
    // The bot is done; the player takes the win screen's Next, which moves the mechanic on.
    const copies = await page.evaluate(() => Module.jwPersisted);
    await tapObject(page, 'Canvas/Screens/Win/Next');
    await waitFor('level 2', async () => /\b2\b/.test((await probe(page, 'Canvas/Title')).text || ''), 20000);
    // The save reaches IndexedDB with the copy that follows it.
    await waitFor('the save to reach IndexedDB', () => page.evaluate((n) => Module.jwPersisted > n, copies), 10000);
    await page.goto(page.url().split('?')[0]);
    await waitFor('the first frame after the reload', () => page.evaluate(() => typeof Module === 'object' && !!Module.jwFirstFrameAt), 60000);
    const level = await waitFor('the drop card', async () => {
      const p = await probe(page, `${kCards[0]}/Level`);
      return p.found && p.text ? p.text : null;
    });
    expect(/\b2\b/.test(level), `after a win and a reload the drop card shows "${level}", not level 2`);
    await screenshotStats(page, 'menu-after-reload');
  },

  // The page hidden stops the game's clock, and it goes on from where it was when shown again.
  async hidden(browser) {
    const { page } = await openGame(browser);
    await sleep(500);
    await setHidden(page, true);
    await sleep(200);
    const before = await state(page);
    await sleep(1500);
    const during = await state(page);
    expect(during.time - before.time < 0.05, `the clock ran ${(during.time - before.time).toFixed(2)} s while the page was hidden`);
    await setHidden(page, false);
    await sleep(1000);
    const after = await state(page);
    expect(after.time > during.time + 0.3, `the clock did not go on once the page was shown (${during.time} -> ${after.time})`);
    expect(after.time - during.time < 1.5, `the clock jumped by ${(after.time - during.time).toFixed(2)} s after the page came back`);
  },
});

Object.assign(cases, {
  // The slingshot on a touch screen: a finger pulls back and lets go, and the letter flies.
  async sling(browser) {
    const { page } = await openGame(browser, {
      viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true } });
    await tapObject(page, kCards[1]);
    await waitFor('the slingshot scene', async () => (await probe(page, 'Levels')).found);
    await tapObject(page, 'Canvas/Screens/Start/Card/Play');
    const movesBefore = await waitFor('the moves board', async () => {
      const m = await probe(page, 'Spawner/Moves');
      return m.found && m.active && /^\d+$/.test(m.text || '') ? Number(m.text) : null;
    });
    await sleep(1000);
    const area = await probe(page, 'Canvas/Press Area');
    const from = await cssPoint(page, area.rect, 0.5, 0.5);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 12; i++) {
      await page.touchscreen.touchMove(from.x + 2 * i, from.y + 10 * i);
      await sleep(30);
    }
    await screenshotStats(page, 'sling-pulled');
    await page.touchscreen.touchEnd();
    const movesAfter = await waitFor('the moves board to count down', async () => {
      const m = await probe(page, 'Spawner/Moves');
      return Number(m.text) < movesBefore ? Number(m.text) : null;
    }, 10000);
    expect(movesAfter === movesBefore - 1, `moves went from ${movesBefore} to ${movesAfter}`);
    await sleep(600);
    await screenshotStats(page, 'sling-after-throw');
  },
});

Object.assign(cases, {
  // A browser without WebGL 2 gets a page that says so, not an empty canvas.
  async nowebgl(browser) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.setViewport({ width: 390, height: 844 });
    await page.goto(`${baseUrl}/jellyword.html`);
    await sleep(1500);
    const shown = await page.evaluate(() => ({
      text: document.getElementById('message').textContent,
      visible: getComputedStyle(document.getElementById('overlay')).display !== 'none',
      started: typeof Module === 'object' && !!Module.jwFirstFrameAt,
    }));
    expect(shown.visible && /WebGL 2/.test(shown.text), `the page shows "${shown.text}" (visible: ${shown.visible})`);
    expect(!shown.started, 'the game started without WebGL 2');
    await screenshotStats(page, 'no-webgl2');
  },
});

Object.assign(cases, {
  // ?collector=URL sends the session's analytics through the browser's fetch. A collector on
  // another port is another origin, so it answers the CORS preflight as a real one must. Level
  // events wait in the queue for a flush: every 30 s, when the page goes hidden, after an ad
  // report (a page never quits). The bot plays three levels, then the page is hidden and shown
  // again, and every level's start and finish must have arrived, each event once.
  async collector(browser) {
    const posts = [];
    let preflights = 0;
    const collector = http.createServer((req, res) => {
      const cors = { 'Access-Control-Allow-Origin': req.headers.origin || '*', 'Access-Control-Allow-Methods': 'POST',
        'Access-Control-Allow-Headers': 'Content-Type', 'Access-Control-Max-Age': '600' };
      if (req.method === 'OPTIONS') {
        preflights++;
        res.writeHead(204, cors).end();
        return;
      }
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => {
        posts.push({ method: req.method, url: req.url, type: req.headers['content-type'], body });
        res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end('{}');
      });
    });
    await new Promise((resolve) => collector.listen(0, '127.0.0.1', resolve));
    try {
      // A URL the collector settings would refuse is refused here too, and the game still starts.
      const refused = await openGame(browser, { query: `?collector=${encodeURIComponent('javascript:alert(1)')}` });
      const warning = await waitFor('the refusal in the console',
        () => refused.log.find((l) => /--collector .*is refused: expected an http:\/\/ or https:\/\/ URL/.test(l)), 10000);
      console.log(`refused: ${warning}`);
      await refused.context.close();

      const url = `http://127.0.0.1:${collector.address().port}/collect?key=test`;
      const { page, log } = await openGame(browser,
        { query: `?autoplay=drop&levels=1-3&seed=1&collector=${encodeURIComponent(url)}` });
      await waitFor('the bot to finish', () => log.some((l) => /^won \d+ of \d+/.test(l)), 240000, 500);
      const beforeHidden = posts.length;
      await setHidden(page, true);
      await sleep(500);
      await setHidden(page, false);
      const levelEvents = () => posts.flatMap((p) => JSON.parse(p.body).events)
        .filter((e) => e.name === 'level_start' || e.name === 'level_finish');
      await waitFor('the three levels\' events at the collector', () => levelEvents().length >= 6, 20000, 200);
      console.log(`${posts.length} batches (${beforeHidden} before the page was hidden), ${preflights} preflights`);
      for (const post of posts) {
        expect(post.method === 'POST' && post.url === '/collect?key=test' && /^application\/json/.test(post.type),
          `the collector got ${post.method} ${post.url} (${post.type})`);
        const batch = JSON.parse(post.body);
        expect(Array.isArray(batch.events) && typeof batch.sent_at === 'string' && batch.dropped === 0,
          `a batch is not {sent_at, dropped, events}: ${post.body.slice(0, 200)}`);
      }
      const all = posts.flatMap((p) => JSON.parse(p.body).events);
      const ids = new Set(all.map((e) => e.id));
      expect(ids.size === all.length, `${all.length - ids.size} events arrived twice`);
      const seen = levelEvents().map((e) => `${e.name} ${e.params.level_number}${e.params.result ? ' ' + e.params.result : ''}`);
      console.log(seen.join('\n'));
      for (const level of [1, 2, 3]) {
        expect(seen.includes(`level_start ${level}`), `no level_start for level ${level}: ${seen.join(', ')}`);
        expect(seen.some((e) => e.startsWith(`level_finish ${level} `)), `no level_finish for level ${level}: ${seen.join(', ')}`);
      }
      expect(preflights > 0, 'the browser sent no CORS preflight (the page and the collector share an origin?)');
      expect(!log.some((l) => /could not send to/.test(l)), `the game logged a failed send:\n${log.join('\n')}`);
    } finally {
      collector.close();
    }
  },
});

// ---- run -----------------------------------------------------------------------------------

const name = args.case;
if (!cases[name]) {
  console.error(`--case must be one of: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
const server = await serve(webDir, '127.0.0.1', 0);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: chromium, args: launchArgs });
let code = 0;
const started = Date.now();
try {
  await cases[name](browser);
  console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
} catch (e) {
  console.log(`FAIL ${name}: ${e.message}`);
  code = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(code);
