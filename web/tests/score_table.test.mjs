// mazechase's table in the browser's storage, shared by the site's tabs: every
// game's start reads it again, and a store reads it again under the tabs' lock,
// so tabs whose games end one after another keep both scores; a damaged stored
// entry is said on the table screen and replaced, and the game plays on to the table.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, showing, siteAndBrowser, typeKeys, waitForScreen, waitForScreenInPlay } from './support.mjs';

const session = siteAndBrowser();

async function openGame(context) {
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  const rows = await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  return { page, rows };
}

// Four ghosts, one turn to the left, the rest on Chromium's virtual time; the
// name typed at the game over. Returns the table screen with its question.
async function playToTheTable(context, page, name) {
  await typeKeys(page, '4\n');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
  await page.keyboard.press('ArrowLeft');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance' });
  await waitForScreenInPlay(page, showing('Enter your name..'), 'the name asked after the last life');
  await typeKeys(page, `${name}\n`);
  return waitForScreen(page, showing('Do you want another game ( Y or N )? '), 'the table and the question');
}

const tableNames = (rows) => rows.slice(1, 20).map((row) => row.slice(14, 34).trim()).filter((name) => name !== '');

test('two tabs whose games end one after the other keep both scores, as a third tab shows', async () => {
  const context = await session.browser.newContext();
  const first = await openGame(context);
  const second = await openGame(context);
  assert.deepEqual(tableNames(second.rows), [], 'both tabs start from the empty table');

  const firstTable = await playToTheTable(context, first.page, 'FIRST TAB');
  assert.deepEqual(tableNames(firstTable), ['FIRST TAB'], `the table stored by the first tab:\n${firstTable.join('\n')}`);
  const secondTable = await playToTheTable(context, second.page, 'SECOND TAB');
  assert.deepEqual(tableNames(secondTable).sort(), ['FIRST TAB', 'SECOND TAB'],
    `the table stored by the second tab:\n${secondTable.join('\n')}`);

  const third = await openGame(context);
  assert.deepEqual(tableNames(third.rows).sort(), ['FIRST TAB', 'SECOND TAB']);
  // Another game in the first tab starts from the table as stored now.
  await typeKeys(first.page, 'y\n');
  const again = await waitForScreen(first.page, showing('How many GHOSTS (1 to 4)? '), 'another game in the first tab');
  assert.deepEqual(tableNames(again).sort(), ['FIRST TAB', 'SECOND TAB'], 'read again at the start of another game');
  for (const page of [first.page, second.page, third.page]) assert.deepEqual(page.errors, []);
  await context.close();
});

// The table of one entry, KEPT with 7 points, as its 320 bytes.
function keptTable() {
  const bytes = new Uint8Array(320);
  const view = new DataView(bytes.buffer);
  for (let k = 0; k < 10; k += 1) view.setInt16(32 * k, k + 1, true);
  'KEPT'.padEnd(20, ' ').split('').forEach((c, i) => { bytes[2 + i] = c.charCodeAt(0); });
  view.setFloat32(22, 7, true);
  view.setInt16(26, 1, true);
  view.setInt16(28, 2, true);
  return Array.from(bytes);
}

// Puts an entry under the score file's key, in the browser's storage as the site keeps it.
async function plantEntry(context, entry) {
  const page = await context.newPage();
  await page.goto(session.server.url + 'index.html');
  await page.evaluate((planted) => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/scores', 21);
    opening.onupgradeneeded = () => {
      const store = opening.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const value = { ...planted };
      if (value.contents) value.contents = Uint8Array.from(value.contents);
      const transaction = opening.result.transaction(['FILE_DATA'], 'readwrite');
      transaction.objectStore('FILE_DATA').put(value, '/scores/hiscore.mc');
      transaction.oncomplete = () => { opening.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), entry);
  await page.close();
}

async function storedEntry(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/scores');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const reading = opening.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/scores/hiscore.mc');
      reading.onsuccess = () => {
        const e = reading.result;
        const bytes = ArrayBuffer.isView(e.contents) ? e.contents.byteLength : -1;
        resolve({ date: e.timestamp instanceof Date, bytes });
      };
      reading.onerror = () => reject(reading.error);
    };
  }));
}

test('a damaged stored entry is said on the table screen and replaced, and the game plays on to the table', async () => {
  const cases = [
    { name: 'a number for its time, its table whole', entry: { timestamp: 12345, mode: 33188, contents: keptTable() },
      kept: ['KEPT'] },
    { name: 'a time alone', entry: { timestamp: 12345 }, kept: [] },
  ];
  for (const c of cases) {
    const context = await session.browser.newContext();
    await plantEntry(context, c.entry);
    const { page, rows } = await openGame(context);
    assert.equal(rows[21].trim(), "hiscore.mc was damaged in the browser's storage: replaced", c.name);
    assert.deepEqual(tableNames(rows), c.kept, c.name);
    const table = await playToTheTable(context, page, 'AFTER DAMAGE');
    assert.deepEqual(tableNames(table).sort(), [...c.kept, 'AFTER DAMAGE'].sort(), c.name);
    assert.deepEqual(await storedEntry(page), { date: true, bytes: 320 }, c.name);
    assert.deepEqual(page.errors, [], c.name);
    await context.close();
  }
});
