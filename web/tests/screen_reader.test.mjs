// For screen readers: a live region that holds the screen's rows, where only
// the rows that changed are touched (and so announced), at most once a second
// while a game draws often; the canvas described; the typing field labelled;
// and a text view that shows the screen as text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { noServiceWorker, openFromIndex, screenText, showing, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

const trimmed = (rows) => rows.map((row) => row.replace(/\s+$/, ''));
const spokenRows = (page) => page.evaluate(() => [...document.getElementById('spoken').children].map((line) => line.textContent));

// Waits until the live region holds the screen's rows, as lines.
async function spokenMatchesScreen(page) {
  const until = Date.now() + 10000;
  for (;;) {
    const [spoken, rows] = [await spokenRows(page), trimmed(await screenText(page))];
    if (rows.length === 25 && JSON.stringify(spoken) === JSON.stringify(rows)) return rows;
    if (Date.now() > until) assert.deepEqual(spoken, rows, 'the live region holds the screen');
    await new Promise((r) => setTimeout(r, 50));
  }
}

test('the live region holds the screen\'s rows and touches only the rows that changed', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  assert.equal(await page.locator('#spoken').getAttribute('aria-live'), 'polite');
  const before = await spokenMatchesScreen(page);
  // Which lines of the region change from here on.
  await page.evaluate(() => {
    window.changedLines = new Set();
    const lines = [...document.getElementById('spoken').children];
    new MutationObserver((records) => {
      for (const r of records) {
        const line = r.target.nodeType === Node.TEXT_NODE ? r.target.parentNode : r.target;
        window.changedLines.add(lines.indexOf(line));
      }
    }).observe(document.getElementById('spoken'), { childList: true, characterData: true, subtree: true });
  });
  await typeKeys(page, '3');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? 3'), 'the digit echoed');
  const after = await spokenMatchesScreen(page);
  const differing = after.map((row, i) => (row !== before[i] ? i : -1)).filter((i) => i >= 0);
  assert.ok(differing.length >= 1);
  assert.deepEqual([...(await page.evaluate(() => [...window.changedLines]))].sort((a, b) => a - b), differing);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('in play the live region is brought up to date at most once a second', async () => {
  const context = await session.browser.newContext(noServiceWorker);
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await typeKeys(page, '4\n');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
  const cdp = await context.newCDPSession(page);
  const start = await page.evaluate(() => [consolePage.draws, consolePage.announcements, performance.now()]);
  const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: 10000 });
  await expired;
  const end = await page.evaluate(() => [consolePage.draws, consolePage.announcements, performance.now()]);
  const seconds = (end[2] - start[2]) / 1000;
  assert.ok(end[0] - start[0] > 5 * seconds, `the game drew ${end[0] - start[0]} times in ${seconds} s`);
  assert.ok(end[1] - start[1] <= Math.ceil(seconds) + 1, `${end[1] - start[1]} announcements in ${seconds} s`);
  assert.ok(end[1] - start[1] >= Math.floor(seconds) - 1, 'but brought up to date every second');
  await context.close();
});

test('the canvas is described, the typing field labelled, and the text view shows the screen as text', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  const about = await page.locator('#screen').getAttribute('aria-describedby');
  assert.match(await page.locator(`#${about}`).textContent(), /25 rows of text/);
  const field = page.getByLabel('Typing for the game');
  assert.equal(await field.getAttribute('id'), 'typing');
  assert.equal(await field.getAttribute('aria-hidden'), null);

  await page.locator('#text-switch').click();
  assert.equal(await page.locator('#text-switch').getAttribute('aria-pressed'), 'true');
  assert.equal(await page.locator('#screen').isVisible(), false);
  const view = page.locator('#text-view');
  const shows = async (test) => {
    const until = Date.now() + 10000;
    while (!test(await view.textContent())) {
      if (Date.now() > until) assert.fail(`the text view shows:\n${await view.textContent()}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  const title = trimmed(await screenText(page)).join('\n');
  await shows((text) => text === title);
  // Keys still reach the game, and the view follows the screen.
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the entry');
  await shows((text) => text.includes('Move from ?'));
  const style = await view.evaluate((v) => [getComputedStyle(v).color, getComputedStyle(v).userSelect]);
  assert.deepEqual(style, ['rgb(255, 255, 255)', 'auto']);
  await page.locator('#text-switch').click();
  assert.equal(await page.locator('#screen').isVisible(), true);
  assert.deepEqual(page.errors, []);
  await context.close();
});
