// On a phone: pegsol played by touch, and an entry typed through the
// on-screen keyboard that the Keyboard button opens.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, showing, siteAndBrowser, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

const phone = { viewport: { width: 412, height: 860 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

async function tapCell(page, row, column) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + ((column - 0.5) * box.width) / 80, box.y + ((row - 0.5) * box.height) / 25);
  await page.waitForTimeout(150);  // a few of the pen sampler's ticks
}

test('pegsol played by touch on a phone', async () => {
  const context = await session.browser.newContext(phone);
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await tapCell(page, 12, 40);
  await waitForScreen(page, (rows) => !showing('*** QUARN ***')(rows) && showing('Pegs remaining = 32 ')(rows), 'the board');
  // Hole 5 (row 4, columns 38-41) over hole 10 into the empty centre, hole 17 (row 10).
  await tapCell(page, 4, 39);
  await tapCell(page, 10, 39);
  const rows = await waitForScreen(page, showing('Pegs remaining = 31 '), 'a move made by touch');
  assert.equal([...rows[3]].slice(37, 41).join(''), '┌──┐');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('an entry typed on the on-screen keyboard', async () => {
  const context = await session.browser.newContext(phone);
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await page.locator('#keyboard').tap();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  // A phone's keyboard sends text as input, with no key events that say what it was.
  await page.keyboard.insertText('7');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? 7'), 'the digit echoed');
  await page.keyboard.press('Backspace');
  await page.keyboard.insertText('2');
  await page.keyboard.press('Enter');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows) && rows.some((r) => r.includes('╔')), 'the maze');
  assert.deepEqual(page.errors, []);
  await context.close();
});
