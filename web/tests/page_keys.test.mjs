// The page while a game has it: the browser's own actions for the PC's keys
// held back (no reload on F5, no help on F1, no scrolling, no focus moving),
// and at the end the last screen kept until a key or a touch leads back to the list.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, showing, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

test('the PC keys do not act on the browser', async () => {
  const context = await session.browser.newContext({ viewport: { width: 640, height: 300 } });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the entry');
  const loaded = await page.evaluate(() => performance.timeOrigin);
  await page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (e) => window.seen.push([e.key, e.defaultPrevented]));
  });
  // In the entry F1, F5 and the arrows do nothing; Tab types spaces; Backspace takes them back.
  for (const key of ['F1', 'F5', 'ArrowDown', 'PageDown', 'End', 'Tab', 'Backspace', 'Backspace']) {
    await page.keyboard.press(key);
  }
  await typeKeys(page, '5\n');
  await waitForScreen(page, showing('Move to ?'), 'the entry taking keys still');
  assert.equal(await page.evaluate(() => performance.timeOrigin), loaded, 'the page was not reloaded');
  assert.deepEqual(await page.evaluate(() => [window.scrollY, document.activeElement.id]), [0, 'screen']);
  const seen = await page.evaluate(() => window.seen);
  assert.deepEqual(seen.slice(0, 8).map(([, prevented]) => prevented), Array(8).fill(true), JSON.stringify(seen));
  await context.close();
});

test('the closing notice stays until a key leads back to the list of games', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Escape');
  // The notice's distribution row, the same in every program's notice.
  const notice = await waitForScreen(page, showing('Distribution Encouraged!'), 'the closing notice');
  await page.waitForTimeout(500);
  assert.deepEqual(await page.evaluate(() => consoleScreenText()), notice, 'the last screen stays');
  assert.match(await page.title(), /ended/);
  await Promise.all([page.waitForURL('**/index.html'), page.keyboard.press('Space')]);
  assert.ok(await page.locator('#pegsol').isVisible());
  await context.close();
});

test('the closing notice leads back to the list at a touch too, and not at a lone Shift', async () => {
  const context = await session.browser.newContext({ hasTouch: true });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Escape');
  const notice = await waitForScreen(page, showing('Distribution Encouraged!'), 'the closing notice');
  const ended = page.url();
  await page.keyboard.press('Shift');
  await page.waitForTimeout(500);
  assert.equal(page.url(), ended, 'a modifier alone is no key');
  assert.deepEqual(await page.evaluate(() => consoleScreenText()), notice);
  const box = await page.locator('#screen').boundingBox();
  await Promise.all([page.waitForURL('**/index.html'), page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)]);
  assert.ok(await page.locator('#pegsol').isVisible());
  await context.close();
});

test('the list of games fits a 1024 x 768 window without scrolling', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await page.goto(session.server.url + 'index.html');
  const [height, width] = await page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.scrollWidth]);
  assert.deepEqual([height, width], [768, 1024]);
  await context.close();
});
