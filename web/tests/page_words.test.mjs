// What the page says when the game cannot show itself yet: a loading line
// until the first screen, a message when the program cannot be loaded, and
// for a page opened as a file, that the folder has to be served.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { showing, site, siteAndBrowser, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

const message = (page) => page.locator('#message');

test('a loading line stands until the first screen', async () => {
  const context = await session.browser.newContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/mazechase.wasm', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(session.server.url + 'mazechase.html');
  await message(page).waitFor({ state: 'visible' });
  assert.equal(await message(page).textContent(), 'Loading mazechase…');
  release();
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the first screen');
  await message(page).waitFor({ state: 'hidden' });
  await context.close();
});

test('a program that cannot be fetched is said, not a black page', async () => {
  for (const part of ['mazechase.wasm', 'mazechase.js']) {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.route(`**/${part}`, (route) => route.abort('connectionfailed'));
    await page.goto(session.server.url + 'mazechase.html');
    await page.waitForFunction(() => document.getElementById('message').className === 'trouble');
    const said = await message(page).textContent();
    assert.match(said, /^The game could not be loaded \(.+\)\. Check the connection and reload the page\.$/, part);
    assert.ok(await message(page).isVisible());
    await context.close();
  }
});

test('a page opened as a file says to serve the folder', async () => {
  const context = await session.browser.newContext();
  const page = await context.newPage();
  await page.goto('file://' + path.join(site, 'index.html'));
  assert.match(await message(page).textContent(), /opened as a file.*\.\/play web/s);
  await page.goto('file://' + path.join(site, 'pegsol.html'));
  await message(page).waitFor({ state: 'visible' });
  const said = await message(page).textContent();
  assert.match(said, /opened as a file/);
  assert.match(said, /\.\/play web/);
  assert.match(said, /static web server/);
  // The program's load fails after it, and the advice stays.
  await page.waitForFunction(() => document.readyState === 'complete');
  assert.match(await message(page).textContent(), /\.\/play web/);
  await context.close();
});
