// A gamepad in the browser, through a stubbed navigator.getGamepads: the page
// reads it only while one is connected; mazechase's entry is accepted with A
// and the face steered by the D-pad.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, siteAndBrowser, typeKeys, waitForScreen, showing } from './support.mjs';

const session = siteAndBrowser();

// A pad of the standard layout, plugged in and out and pressed by the test.
function stubPad() {
  const pad = {
    id: 'test pad', index: 0, mapping: 'standard', connected: true, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
  };
  let plugged = false;
  navigator.getGamepads = () => (plugged ? [pad] : []);
  window.testPad = {
    plug(on) {
      plugged = on;
      window.dispatchEvent(new Event(on ? 'gamepadconnected' : 'gamepaddisconnected'));
    },
    press(index, down) { pad.buttons[index] = { pressed: down, value: down ? 1 : 0 }; },
  };
}

const south = 0;
const left = 14;
const right = 15;

const polls = (page) => page.evaluate(() => consoleGamepads.polls);
const press = (page, button, down) => page.evaluate(([b, d]) => window.testPad.press(b, d), [button, down]);

// The face's place in the maze, as row and column (0-based) of the screen
// text; the faces on the top row are the lives left.
function face(rows) {
  for (let r = 1; r < rows.length; r++) {
    const c = [...rows[r]].indexOf('☻');
    if (c >= 0) return { row: r, column: c };
  }
  return null;
}

test('mazechase: the ghost count accepted with A, the face steered by the D-pad', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(stubPad);
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await page.waitForTimeout(300);
  assert.equal(await polls(page), 0, 'no pad connected: the pads are never read');

  await page.evaluate(() => window.testPad.plug(true));
  await page.waitForTimeout(300);
  const read = await polls(page);
  // At the console's ticks, 18.2 a second: about 5 in 300 ms.
  assert.ok(read >= 2 && read <= 12, `read ${read} times in 300 ms`);

  await typeKeys(page, '1');
  await press(page, south, true);
  await page.waitForTimeout(150);
  await press(page, south, false);
  let rows = await waitForScreen(page, (r) => !showing('GHOSTS')(r) && face(r) !== null, 'the maze after A');

  // The face starts off to the right; Left held turns it round.
  const start = face(rows);
  await press(page, left, true);
  rows = await waitForScreen(page, (r) => face(r) && face(r).row === start.row && face(r).column < start.column - 1,
                             'the face going left');
  await press(page, left, false);
  const turned = face(rows);
  await press(page, right, true);
  await waitForScreen(page, (r) => face(r) && face(r).row === start.row && face(r).column > turned.column + 1,
                      'the face going right again');
  await press(page, right, false);

  await page.evaluate(() => window.testPad.plug(false));
  await page.waitForTimeout(100);
  const last = await polls(page);
  await page.waitForTimeout(300);
  assert.equal(await polls(page), last, 'the pad unplugged: no more reading');
  assert.deepEqual(page.errors, []);
  await context.close();
});
