// The closing notice is seen: keys held or typed before it appeared, their
// repeats and the second press of a doubled key leave it standing; only a
// press made after it appeared leads back to the list of games.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, screenText, showing, siteAndBrowser, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

// The rights line, the last of every program's notice.
const notice = showing('(c) Bluebird Software Exchange. All rights');

test('capquiz left with a doubled 4: the second press leaves the notice standing', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'capquiz');
  await waitForScreen(page, showing('ENTER CHOICE'), 'the menu');
  const ended = page.url();
  await page.keyboard.press('4');
  await page.keyboard.press('4');
  await waitForScreen(page, notice, 'the closing notice');
  await page.waitForFunction(() => consolePage.keysAtNotice >= 1);
  assert.equal(page.url(), ended);
  assert.ok(notice(await screenText(page)));
  // A press once the notice has been seen goes back to the list.
  await page.waitForFunction(() => consolePage.noticeTakesKeys());
  await Promise.all([page.waitForURL('**/index.html'), page.keyboard.press('Space')]);
  await context.close();
});

test('roulette left with Enter held: its repeats leave the notice standing, a new press does not', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'roulette');
  await waitForScreen(page, showing('NUMBER OF PLAYERS (max. 4)?'), 'the number of players asked');
  const ended = page.url();
  await page.keyboard.press('0');
  await page.keyboard.down('Enter');
  await waitForScreen(page, notice, 'the closing notice');
  await page.waitForFunction(() => consolePage.noticeTakesKeys());
  // Enter still held: the keyboard repeats it, long after the notice appeared.
  for (let i = 0; i < 3; ++i) await page.keyboard.down('Enter');
  await page.waitForFunction(() => consolePage.keysAtNotice >= 3);
  assert.equal(page.url(), ended);
  await page.keyboard.up('Enter');
  await Promise.all([page.waitForURL('**/index.html'), page.keyboard.press('Enter')]);
  await context.close();
});
