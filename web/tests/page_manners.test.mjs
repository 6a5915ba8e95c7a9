// The page's smaller manners: zoom and the developer tools stay the
// browser's, leaving a game being played asks first, the bell flashes the
// border and not the page, each copy of the site keeps its own score table,
// the footer stays on the screen, and pinch zoom works outside the picture.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import { noServiceWorker, openFromIndex, showing, site, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

test('zoom keys and the developer tools keys are left to the browser, and reach no game', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the entry');
  await page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (e) => window.seen.push([e.code, e.defaultPrevented]));
  });
  const keys = ['Control+Minus', 'Control+Equal', 'Control+Digit0', 'Control+NumpadSubtract', 'F12', 'Control+Shift+KeyI', 'Control+Shift+KeyJ'];
  const taken = await page.evaluate(() => consolePage.keys);
  for (const key of keys) await page.keyboard.press(key);
  await page.keyboard.press('5');  // a PC key after them, taken and held back from the browser
  await waitForScreen(page, showing('Move from ? 5'), 'the digit after the browser keys');
  const seen = (await page.evaluate(() => window.seen)).filter(([code]) => !code.startsWith('Control') && !code.startsWith('Shift'));
  assert.deepEqual(seen, [
    ['Minus', false], ['Equal', false], ['Digit0', false], ['NumpadSubtract', false], ['F12', false], ['KeyI', false], ['KeyJ', false],
    ['Digit5', true],
  ]);
  assert.equal(await page.evaluate(() => consolePage.keys), taken + 1, 'only the digit reached the game');
  await context.close();
});

test('leaving a game being played asks first; before a key and after the end it does not', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  const asks = () => page.evaluate(() => {
    const e = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(await asks(), false, 'nothing played yet');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the entry');
  assert.equal(await asks(), true, 'a game under way');
  await typeKeys(page, '0\n');
  await waitForScreen(page, showing('All rights reserved'), 'the closing notice');
  assert.equal(await asks(), false, 'the program has ended');
  await context.close();
});

test('the bell flashes the border round the picture, not the footer', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await page.evaluate(() => {
    window.colours = { border: [], body: [] };
    const note = (element, list) => new MutationObserver(() => list.push(getComputedStyle(element).backgroundColor))
      .observe(element, { attributes: true, attributeFilter: ['style'] });
    note(document.getElementById('border'), window.colours.border);
    note(document.body, window.colours.body);
  });
  // Up in an entry is no key of the line editor's: it rings the bell.
  await page.keyboard.press('ArrowUp');
  await page.waitForFunction(() => window.colours.border.includes('rgb(255, 255, 255)') &&
                                   window.colours.border.at(-1) === 'rgb(0, 0, 0)');
  const colours = await page.evaluate(() => window.colours);
  assert.deepEqual(colours.body, [], 'the page itself never changes colour');
  assert.equal(await page.locator('footer').evaluate((f) => getComputedStyle(f).backgroundColor), 'rgb(0, 0, 0)');
  await context.close();
});

test('two copies of the site on one host keep a score table each', async () => {
  // The site served twice, under /first/ and /second/.
  const server = http.createServer((request, response) => {
    const match = new URL(request.url, 'http://x').pathname.match(/^\/(first|second)\/([\w.-]+(?:\/[\w.-]+)?)$/);
    const file = match && path.join(site, match[2]);
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
    response.writeHead(200, type ? { 'Content-Type': type } : {});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const context = await session.browser.newContext(noServiceWorker);
    const page = await openFromIndex(context, base + 'first/', 'mazechase');
    await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
    await typeKeys(page, '4\n');
    await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
    await page.keyboard.press('ArrowLeft');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance' });
    await waitForScreen(page, showing('Enter your name..'), 'the name asked after the last life', 120000);
    await typeKeys(page, 'FIRST COPY\n');
    await waitForScreen(page, showing('Do you want another game ( Y or N )? '), 'the table');
    const other = await openFromIndex(context, base + 'second/', 'mazechase');
    const rows = await waitForScreen(other, showing('How many GHOSTS (1 to 4)? '), 'the second copy\'s start');
    assert.ok(!rows.join('\n').includes('FIRST COPY'), 'the second copy\'s table is its own');
    await page.reload();
    const first = await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the first copy again');
    assert.match(first[1], /FIRST COPY/, 'the first copy kept its entry');
    await context.close();
  } finally {
    await new Promise((r) => server.close(r));
  }
});

test('the footer stays on a phone\'s screen after the end, and pinch zoom is left on outside the picture', async () => {
  const context = await session.browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Escape');
  await waitForScreen(page, showing('All rights reserved'), 'the closing notice');
  await page.locator('#status').waitFor({ state: 'visible' });
  const footer = await page.locator('footer').boundingBox();
  const status = await page.locator('#status').boundingBox();
  for (const box of [footer, status]) {
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 360.5 && box.y + box.height <= 640.5, JSON.stringify(box));
  }
  const [scrollWidth, scrollHeight] = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  assert.deepEqual([scrollWidth, scrollHeight], [360, 640]);
  const viewport = await page.locator('meta[name=viewport]').getAttribute('content');
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*no|maximum-scale/);
  const touchAction = await page.evaluate(() => ['body', 'main', 'footer', '#screen'].map((s) => getComputedStyle(document.querySelector(s)).touchAction));
  assert.deepEqual(touchAction, ['auto', 'auto', 'auto', 'none'], 'only the picture keeps the touches for itself');
  await context.close();
});
