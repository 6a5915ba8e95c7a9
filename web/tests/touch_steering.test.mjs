// mazechase on a phone: a swipe on the picture steers the face as an arrow
// key would, and the arrow pad beside the picture does the same.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, screenText, showing, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

// The face (☻) in the maze, below the row of spare lives: its row and column, from 0.
function faceAt(rows) {
  for (let r = 1; r < rows.length; ++r) {
    const c = [...rows[r]].indexOf('☻');
    if (c >= 0) return { row: r, column: c };
  }
  return null;
}

// A finger drawn across the picture from its centre, by (dx, dy) CSS pixels, in small steps.
async function swipe(page, dx, dy) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('#screen').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let i = 1; i <= 6; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + (dx * i) / 6, y: y + (dy * i) / 6 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// One ghost; typed on the phone's own keyboard, which the Keyboard button opens, or on a keyboard.
async function startMaze(page, onScreenKeyboard = false) {
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  if (onScreenKeyboard) {
    await page.locator('#keyboard').tap();
    await page.keyboard.insertText('1');
    await page.keyboard.press('Enter');
  } else {
    await typeKeys(page, '1\n');
  }
  const rows = await waitForScreen(page, (r) => !showing('GHOSTS')(r) && faceAt(r) !== null, 'the maze with the face');
  return faceAt(rows);
}

test('a swipe on the picture steers the face', async () => {
  const context = await session.browser.newContext(phone);
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  const start = await startMaze(page);
  const keysBefore = await page.evaluate(() => consolePage.keys);
  await swipe(page, -80, 6);
  let rows = await waitForScreen(page, (r) => faceAt(r)?.column < start.column - 2, 'the face going left');
  assert.equal(faceAt(rows).row, start.row, 'left is along the row');
  // One swipe is one key, however many steps the finger took.
  assert.equal(await page.evaluate(() => consolePage.keys), keysBefore + 1);
  const left = faceAt(await screenText(page));
  await swipe(page, 90, -5);
  rows = await waitForScreen(page, (r) => faceAt(r)?.column > left.column + 2, 'the face turned round to the right');
  assert.equal(faceAt(rows).row, start.row);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the arrow pad stands beside the picture on a touch screen, and is not there with a mouse', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    const context = await session.browser.newContext({ ...phone, viewport });
    const page = await openFromIndex(context, session.server.url, 'mazechase');
    const start = await startMaze(page, true);
    const pad = await page.locator('#pad').boundingBox();
    const picture = await page.locator('#screen').boundingBox();
    assert.ok(pad, 'the pad is shown');
    const apart = pad.y >= picture.y + picture.height || pad.x + pad.width <= picture.x || pad.x >= picture.x + picture.width;
    assert.ok(apart, `the pad ${JSON.stringify(pad)} covers none of the picture ${JSON.stringify(picture)}`);
    await page.getByRole('button', { name: 'Left' }).tap();
    await waitForScreen(page, (r) => faceAt(r)?.column < start.column - 2, 'the face going left at the pad');
    assert.deepEqual(page.errors, []);
    await context.close();
  }
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  assert.equal(await page.locator('#pad').isVisible(), false);
  await context.close();
  // A touch screen with a keyboard after all: the first key from it puts the pad away.
  const tablet = await session.browser.newContext(phone);
  const second = await openFromIndex(tablet, session.server.url, 'mazechase');
  await waitForScreen(second, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  assert.equal(await second.locator('#pad').isVisible(), true);
  await second.keyboard.press('2');
  await second.locator('#pad').waitFor({ state: 'hidden' });
  await tablet.close();
});
