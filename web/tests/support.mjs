// What the browser tests share: the built site served on 127.0.0.1, Debian's
// Chromium driven headless by Playwright, and reading a game through its page.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.WEB_SITE ?? path.join(top, 'build-web/site');
export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A plain static file server, as any web host would be; the built site, or another folder.
export async function serveSite(folder = site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    const closed = new Promise((r) => server.close(r));
    server.closeAllConnections?.();
    return closed;
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

// Every wait of a test has a limit of its own, well past what a healthy page
// takes on two loaded cores (under 2 s), so that a fault fails in seconds and
// says what was awaited, not at the runner's own limit.
export const waitLimit = 10000;

// Playwright bounds its waits but not page.evaluate: a page that never answers
// (its main thread stuck) would hold a test until the runner's own limit, with
// no word of where. Every page's evaluate is bounded here and says what it ran.
function boundEvaluate(page) {
  const evaluate = page.evaluate.bind(page);
  page.evaluate = (fn, arg) => {
    let timer;
    const limit = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the page did not answer within ${waitLimit} ms: ` +
        `${String(fn).replace(/\s+/g, ' ').slice(0, 120)} (at ${page.url()})`)), waitLimit);
    });
    return Promise.race([evaluate(fn, arg), limit]).finally(() => clearTimeout(timer));
  };
}

export async function launchBrowser() {
  const args = ['--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, args, timeout: waitLimit });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(waitLimit);
    context.on('page', boundEvaluate);
    return context;
  };
  return browser;
}

// For a test file: the site served and the browser started before its tests, both closed after them.
export function siteAndBrowser() {
  const session = {};
  before(async () => {
    session.server = await serveSite();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

// For tests on Chromium's virtual time, which does not reach a service worker's
// thread: a page served through the worker may then never finish loading.
export const noServiceWorker = { serviceWorkers: 'block' };

// For a test file: as siteAndBrowser, and the native console's first screens
// (text and both blink phases of the picture) written by the first-screens tool
// into a temporary folder (session.native), to compare the pages with.
export function siteBrowserAndNativeScreens(prefix) {
  const session = siteAndBrowser();
  const tool = process.env.WEB_FIRST_SCREENS_TOOL ?? path.join(top, 'build/bin/web_first_screens');
  before(() => {
    session.native = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
    execFileSync(tool, [session.native], { timeout: waitLimit });
  });
  after(() => {
    if (session.native) fs.rmSync(session.native, { recursive: true, force: true });
  });
  return session;
}

// Opens the list of games and follows the game's link.
export async function openFromIndex(context, url, game) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url + 'index.html');
  await Promise.all([page.waitForURL(`**/${game}.html`), page.click(`#${game}`)]);
  return page;
}

export async function screenText(page) {
  return page.evaluate(() => (typeof consoleScreenText === 'function' ? consoleScreenText() : []));
}

// Waits until the screen satisfies the test; returns the rows.
export async function waitForScreen(page, test, what, timeout = waitLimit) {
  const until = Date.now() + timeout;
  let rows = [];
  while (Date.now() < until) {
    rows = await screenText(page);
    if (rows.length === 25 && test(rows)) return rows;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`the screen never showed ${what}; it shows:\n${rows.join('\n')}`);
}

export const showing = (text) => (rows) => rows.some((row) => row.includes(text));

// Waits until done() gives something while the program plays on by itself on
// Chromium's virtual time, as fast as the machine lets it: a whole game, whose
// length in real time is the machine's load times the game's own (which varies
// sixfold with the seed: 1000 to 4000 frames here). So the bound is not real time:
// it fails when the page has stopped drawing for waitLimit, or has drawn `most`
// frames. (The program's own clock is no measure: virtual time leaps.)
export async function waitWhilePlaying(page, done, what, most = 50000) {
  let draws = -1;
  let drawnAt = Date.now();
  let from = null;
  for (;;) {
    const result = await done();
    if (result) return result;
    const drawn = await page.evaluate(() => consolePage.draws);
    from ??= drawn;
    if (drawn !== draws) [draws, drawnAt] = [drawn, Date.now()];
    const stopped = Date.now() - drawnAt > waitLimit;
    if (stopped || drawn - from > most) {
      const why = stopped ? `the page stopped drawing for ${waitLimit} ms` : `the page drew ${most} frames`;
      throw new Error(`${why} before ${what}; it shows:\n${(await screenText(page)).join('\n')}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

// As waitForScreen, for a program playing on by itself on virtual time.
export async function waitForScreenInPlay(page, test, what) {
  return waitWhilePlaying(page, async () => {
    const rows = await screenText(page);
    return rows.length === 25 && test(rows) ? rows : null;
  }, what);
}

// Waits until the program has taken `count` more keys than `before` and is
// asleep again: whatever they changed is on the screen by then.
export async function waitForKeysTaken(page, before, count, what) {
  await page.waitForFunction(([b, n]) => consolePage.keysTaken >= b + n && consolePage.asleep(), [before, count],
    { timeout: waitLimit }).catch(() => { throw new Error(`the program never took ${what}`); });
}

// The canvas's 640 x 200 pixels, red, green, blue, alpha.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 200).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 8192) binary += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// Types text as key presses, Enter for "\n".
export async function typeKeys(page, text) {
  for (const c of text) await page.keyboard.press(c === '\n' ? 'Enter' : c === ' ' ? 'Space' : c);
}

// A touch of the light pen on a text cell (1-based row and column of 80), with the mouse.
export async function clickCell(page, row, column, columns = 80) {
  const box = await page.locator('#screen').boundingBox();
  const x = box.x + ((column - 0.5) * box.width) / columns;
  const y = box.y + ((row - 0.5) * box.height) / 25;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(150);  // held over a few of the pen sampler's ticks
  await page.mouse.up();
  await page.waitForTimeout(150);
}
