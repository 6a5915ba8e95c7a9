// pegsol in the browser: played by keys (legal moves and a refusal), and with
// the mouse as the light pen (the title touch, then moves; Ctrl-C leaves it).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clickCell, openFromIndex, showing, siteAndBrowser, typeKeys, waitForKeysTaken, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

const pegsRemaining = (n) => showing(`Pegs remaining = ${n} `);

// Top-left cell of a hole's block: bands of holes 3 rows apart, blocks 6
// columns apart, the 2 x 2 corners of the 7 x 7 grid cut away.
function blockOf(hole) {
  const bandStart = [1, 4, 7, 14, 21, 28, 31, 34];
  let band = 0;
  while (hole >= bandStart[band + 1]) ++band;
  const gridColumn = hole - bandStart[band] + (band < 2 || band > 4 ? 2 : 0);
  return { row: 1 + 3 * band, column: 20 + 6 * gridColumn };
}
const cellText = (rows, row, column, length) => [...rows[row - 1]].slice(column - 1, column - 1 + length).join('');

test('pegsol played by keys', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the board');
  await typeKeys(page, '5\n17\n');
  let rows = await waitForScreen(page, pegsRemaining(31), 'the first move made');
  const hole5 = blockOf(5);
  const hole17 = blockOf(17);
  assert.equal(cellText(rows, hole5.row, hole5.column, 4), '┌──┐');  // emptied
  assert.equal(cellText(rows, hole17.row, hole17.column, 4), '████');  // filled
  await typeKeys(page, '12\n10\n');
  await waitForScreen(page, pegsRemaining(30), 'the second move made');
  // From hole 1 to hole 3: the peg between is there but hole 3 is not empty.
  await typeKeys(page, '1\n3\n');
  rows = await waitForScreen(page, showing('Move from ?'), 'the prompt again after the refusal');
  assert.ok(pegsRemaining(30)(rows), 'a refused move removes no peg');
  assert.equal(cellText(rows, blockOf(3).row, blockOf(3).column, 4), '████');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('pegsol played with the mouse as the light pen', async () => {
  const context = await session.browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await clickCell(page, 12, 40);
  await waitForScreen(page, (rows) => !showing('*** QUARN ***')(rows) && pegsRemaining(32)(rows), 'the board');
  for (const [from, to] of [[29, 17], [26, 24]]) {
    const a = blockOf(from);
    const b = blockOf(to);
    await clickCell(page, a.row, a.column + 1);
    await clickCell(page, b.row, b.column + 1);
  }
  const rows = await waitForScreen(page, pegsRemaining(30), 'two moves made by touch');
  assert.equal(cellText(rows, blockOf(29).row, blockOf(29).column, 4), '┌──┐');
  assert.equal(cellText(rows, blockOf(24).row, blockOf(24).column, 4), '████');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('pen play is left with Ctrl-C, which ends it with a break; other keys are ignored', async () => {
  const context = await session.browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await clickCell(page, 12, 40);
  const board = await waitForScreen(page, (rows) => showing('(Touch Pen)')(rows) && pegsRemaining(32)(rows), 'pen play');
  const taken = await page.evaluate(() => consolePage.keysTaken);
  for (const key of ['Escape', 'a', 'Enter', 'F1']) await page.keyboard.press(key);
  await waitForKeysTaken(page, taken, 4, 'the four keys');
  assert.deepEqual(await page.evaluate(() => consoleScreenText()), board, 'keys change nothing');
  assert.doesNotMatch(await page.title(), /ended/);
  await page.keyboard.press('Control+c');
  await waitForScreen(page, showing('*Break*'), 'the break');
  await page.waitForFunction(() => document.title.includes('(ended)'));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the selected peg blinks on the canvas', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the board');
  await typeKeys(page, '5\n');
  await waitForScreen(page, showing('Move to ?'), 'hole 5 selected');
  // The middle of hole 5's block (row 4, column 38): brown (PC colour 6) in one phase, black in the other.
  const { row, column } = blockOf(5);
  const x = (column - 1) * 8 + 4;
  const y = (row - 1) * 8 + 4;
  const seen = new Set();
  for (let i = 0; i < 30; ++i) {
    const [r, g, b] = await page.evaluate(([px, py]) => [...document.getElementById('screen').getContext('2d')
      .getImageData(px, py, 1, 1).data.slice(0, 3)], [x, y]);
    seen.add(`${r},${g},${b}`);
    await page.waitForTimeout(50);
  }
  assert.deepEqual([...seen].sort(), ['0,0,0', '170,85,0'], 'both phases of the blink');
  await context.close();
});
