// Text that comes at once in the browser, a word from the on-screen keyboard
// (one input event, as input methods send whole words) or a paste on the page,
// is typed into the game's entry whole, however much more than the 15 keys
// the keyboard keeps.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, showing, siteAndBrowser, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

test("21 characters inserted at once into the on-screen keyboard's field reach the entry whole", async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'roulette');
  await waitForScreen(page, showing('NUMBER OF PLAYERS (max. 4)?'), 'the number of players asked');
  await page.focus('#typing');
  const text = ' '.repeat(20) + '1';
  await page.keyboard.insertText(text);
  await waitForScreen(page, showing('NUMBER OF PLAYERS (max. 4)? ' + text), 'the whole text in the entry');
  await page.keyboard.press('Enter');
  await waitForScreen(page, showing('HOW MANY CHIPS'), 'the entry taken');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a paste on the page types its lines into the entries, each line break an Enter', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'roulette');
  await waitForScreen(page, showing('NUMBER OF PLAYERS (max. 4)?'), 'the number of players asked');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '2\r\n1000\r\n' + ' '.repeat(30) + '500\r\n');
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await waitForScreen(page, showing('PLACE YOUR BETS'), 'both players given their chips');
  assert.deepEqual(page.errors, []);
  await context.close();
});
