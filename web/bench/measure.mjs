// Measures the web edition in Debian's Chromium (headless), against the built
// site served on 127.0.0.1, from the browser's own counters:
//   node web/bench/measure.mjs        (after scripts/build-web and npm ci in web/)
// - the first screen: from the start of the page's navigation to the last
//   picture drawn before the screen's text stood still, for each game, from
//   the server on a first visit and from the service worker's cache after one;
// - the bytes each game page downloads (every file it fetches: page, scripts, wasm, style, manifest,
//   icon), as stored and gzip- or brotli-compressed, and the whole site its service worker keeps;
// - the tab's main-thread CPU (DevTools Performance.getMetrics TaskDuration) over 10 s while
//   pegsol waits for a key on its title and at its "Move from" entry, capquiz at its menu, and
//   while mazechase plays;
// - the time from a key event to the canvas showing the typed digit in an entry, and whether that
//   was before the next animation frame.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, openFromIndex, screenText, serveSite, showing, site, typeKeys, waitForScreen } from '../tests/support.mjs';

const games = ['roulette', 'mazechase', 'capquiz', 'pegsol'];
const seconds = Number(process.env.CPU_SECONDS ?? 10);
const server = await serveSite();
const browser = await launchBrowser();

function bytes(files) {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const f of files) {
    const data = fs.readFileSync(path.join(site, f));
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(data).length;
  }
  return { raw, gzip, brotli };
}

// The site's files a page fetched, by their names in the site's folder.
async function filesFetched(page) {
  const urls = await page.evaluate(() => [location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]);
  const names = urls.filter((u) => u.startsWith(server.url)).map((u) => new URL(u).pathname.slice(1) || 'index.html');
  return [...new Set(names)].filter((name) => fs.existsSync(path.join(site, name)));
}

// A phone's slow 4G, as Lighthouse takes it: 150 ms round trips, 1.6 Mbit/s down, 750 kbit/s up.
const slow4g = { offline: false, latency: 150, downloadThroughput: (1638.4 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 };

async function firstScreen(game, fromCache, network) {
  const context = await browser.newContext();
  const page = await context.newPage();
  if (network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  if (fromCache) {
    // One visit, after which the service worker serves the site.
    await page.goto(server.url + 'index.html');
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
  }
  await page.goto(server.url + `${game}.html`);
  // Something on the screen (a slow network takes seconds), then its text stands still for a
  // second; the cursor may go on blinking.
  await waitForScreen(page, (rows) => rows.some((row) => row.trim() !== ''), 'a first screen', 60000);
  let last = '';
  let shownAt = 0;
  let stableSince = Date.now();
  while (Date.now() - stableSince < 1000) {
    const [text, drawn] = await page.evaluate(() => [consoleScreenText().join('\n'), consolePage.lastDraw]);
    if (text !== last) {
      last = text;
      shownAt = drawn;
      stableSince = Date.now();
    }
    await new Promise((r) => setTimeout(r, 5));
  }
  const files = await filesFetched(page);
  await context.close();
  return { shownAt, files };
}

async function cpuShare(context, page) {
  const sleeps0 = await page.evaluate(() => consolePage.sleeps);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task();
  const w0 = performance.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const t1 = await task();
  const wall = (performance.now() - w0) / 1000;
  const wakes = ((await page.evaluate(() => consolePage.sleeps)) - sleeps0) / wall;
  return { percent: (100 * (t1 - t0)) / wall, wakes };
}

async function idleCpu() {
  const context = await browser.newContext();
  const page = await openFromIndex(context, server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  const share = await cpuShare(context, page);
  await context.close();
  return share;
}

// Waiting at an entry (pegsol's "Move from", the cursor blinking) and at a menu (capquiz's).
async function entryCpu(game, keys, shown) {
  const context = await browser.newContext();
  const page = await openFromIndex(context, server.url, game);
  await waitForScreen(page, showing(shown[0]), 'the first screen');
  if (keys) await page.keyboard.press(keys);
  await waitForScreen(page, showing(shown[1]), 'the wait');
  const share = await cpuShare(context, page);
  await context.close();
  return share;
}

async function playingCpu() {
  const context = await browser.newContext();
  const page = await openFromIndex(context, server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS'), 'the question');
  await typeKeys(page, '4\n');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
  await page.keyboard.press('ArrowLeft');
  const share = await cpuShare(context, page);
  const still = showing('Enter your name')(await screenText(page)) ? 'game over before the end' : 'still playing';
  await context.close();
  return { share, still };
}

async function keyToCanvas() {
  const context = await browser.newContext();
  const page = await openFromIndex(context, server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the entry');
  await page.evaluate(() => {
    window.keyTimes = [];
    document.addEventListener('keydown', (e) => {
      const drawsBefore = consolePage.draws;
      const entry = { key: e.timeStamp };
      window.keyTimes.push(entry);
      // Animation frame callbacks run before the frame is painted: a picture drawn by then is in it.
      requestAnimationFrame(() => {
        entry.drawnBeforeFrame = consolePage.draws > drawsBefore;
        entry.drawn = consolePage.lastDraw;
      });
    }, true);
  });
  // Digits typed into the entry and taken back, each echoed on the canvas.
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press(String(i % 10));
    await page.waitForTimeout(60);
    await page.keyboard.press('Backspace');
    await page.waitForTimeout(60);
  }
  await page.waitForTimeout(200);
  const times = await page.evaluate(() => window.keyTimes);
  await context.close();
  const delays = times.map((t) => t.drawn - t.key).sort((a, b) => a - b);
  return {
    median: delays[Math.floor(delays.length / 2)],
    max: delays[delays.length - 1],
    beforeNextFrame: times.filter((t) => t.drawnBeforeFrame).length,
    keys: times.length,
  };
}

console.log('| game | first screen, first visit | from the cache | slow 4G, first visit | slow 4G, from the cache | bytes loaded (files) | gzip | brotli |');
console.log('|---|---|---|---|---|---|---|---|');
for (const game of games) {
  const first = await firstScreen(game, false);
  const cached = await firstScreen(game, true);
  const slow = await firstScreen(game, false, slow4g);
  const slowCached = await firstScreen(game, true, slow4g);
  const b = bytes(first.files);
  const ms = (m) => `${m.shownAt.toFixed(0)} ms`;
  console.log(`| ${game} | ${ms(first)} | ${ms(cached)} | ${ms(slow)} | ${ms(slowCached)} | ${b.raw} (${first.files.length}) | ${b.gzip} | ${b.brotli} |`);
}
const siteFiles = fs.readdirSync(site, { recursive: true }).filter((name) => fs.statSync(path.join(site, name)).isFile());
const whole = bytes(siteFiles);
console.log(`\nthe whole site, which the service worker keeps after the first visit: ${siteFiles.length} files, ` +
            `${whole.raw} bytes (gzip ${whole.gzip}, brotli ${whole.brotli})`);
const idle = await idleCpu();
console.log(`\npegsol waiting for a key on its title: ${idle.percent.toFixed(2)} % of a core (main thread, ${seconds} s, ${idle.wakes.toFixed(1)} wake-ups a second)`);
for (const [label, game, keys, shown] of [
  ['pegsol at "Move from"', 'pegsol', 'Space', ['*** QUARN ***', 'Move from ?']],
  ['capquiz at its menu', 'capquiz', '', ['<1>', '<4>']],
]) {
  const share = await entryCpu(game, keys, shown);
  console.log(`${label}: ${share.percent.toFixed(2)} % of a core (main thread, ${seconds} s, ${share.wakes.toFixed(1)} wake-ups a second)`);
}
const playing = await playingCpu();
console.log(`mazechase playing (4 ghosts): ${playing.share.percent.toFixed(2)} % of a core (main thread, ${seconds} s, ${playing.share.wakes.toFixed(1)} wake-ups a second, ${playing.still})`);
const key = await keyToCanvas();
console.log(
  `key event to canvas in the pegsol entry: median ${key.median.toFixed(2)} ms, max ${key.max.toFixed(2)} ms; ` +
    `${key.beforeNextFrame} of ${key.keys} drawn before the next animation frame`,
);
await browser.close();
await server.close();
