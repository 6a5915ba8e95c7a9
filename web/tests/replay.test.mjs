// Replays in the browser: every game is recorded and offered for download once
// it is over; a page given a replay (?replay=URL or a file dropped on it) plays
// it at the recorded pace. A replay recorded natively plays in the page to the
// same last screen, one recorded in the page plays natively with --screens, and
// replays that do not fit are refused in one line on the page.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  launchBrowser, noServiceWorker, screenText, serveSite, showing, top, waitForScreen, waitForScreenInPlay, waitLimit,
  waitWhilePlaying,
} from './support.mjs';

const bin = process.env.NATIVE_BIN ?? path.join(top, 'build/bin');
const session = {};
before(async () => {
  session.server = await serveSite();
  session.browser = await launchBrowser();
  session.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-replay-'));
  // roulette recorded on the headless platform, its keys at irregular moments.
  session.native = path.join(session.folder, 'native.rpl');
  execFileSync(path.join(bin, 'web_record_replay'), [session.native]);
});
after(async () => {
  await session.browser?.close();
  await session.server?.close();
  if (session.folder) fs.rmSync(session.folder, { recursive: true, force: true });
});

const notice = showing('(c) Bluebird Software Exchange. All rights');

// Runs the native program on a replay with --screens: its exit status and the last screen's rows.
function nativeScreens(game, file) {
  const run = spawnSync(path.join(bin, game), ['--replay', file, '--screens'], { encoding: 'utf8', timeout: waitLimit });
  if (run.error) throw new Error(`${game} --replay ${file} --screens did not end: ${run.error.message}`);
  const lines = run.stdout.split('\n');
  const end = lines.findIndex((line) => line.startsWith('--- end: '));
  const keys = lines.filter((line) => line.startsWith('--- key ')).map((line) => line.replace(/.*: (.*) ---$/, '$1'));
  return { status: run.status, stderr: run.stderr, keys, last: end < 0 ? [] : lines.slice(end + 1, end + 26) };
}

const trimmed = (rows) => rows.map((row) => row.replace(/\s+$/, ''));

// A page of the game that fetches its replays from this test (same site, not through the service worker).
async function replayPage(game, replays) {
  const context = await session.browser.newContext(noServiceWorker);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.route('**/replays/*', (route) => {
    const name = new URL(route.request().url()).pathname.split('/').pop();
    if (!(name in replays)) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ status: 200, contentType: 'application/octet-stream', body: replays[name] });
  });
  return { context, page };
}

// The bytes behind the page's replay link.
async function downloaded(page) {
  const base64 = await page.evaluate(async () => {
    const bytes = new Uint8Array(await (await fetch(document.getElementById('replay-download').href)).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// Chromium's virtual time: the page's timers and clock run as fast as it can go.
async function runFast(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance' });
}

const ended = (page) => page.evaluate(() => document.title.endsWith('(ended)'));

// The end of a playback at its pace: the recording's 4.55 s, then the usual limit.
async function finished(page) {
  await page.waitForFunction(() => document.title.endsWith('(ended)'), null, { timeout: 5000 + waitLimit })
    .catch(() => { throw new Error('the program never ended'); });
}

test('a game played in the page is offered as a replay that plays the same natively', async () => {
  const context = await session.browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(session.server.url + 'capquiz.html');
  await waitForScreen(page, showing('ENTER CHOICE'), 'the menu');
  assert.equal(await page.locator('#replay-download').isHidden(), true, 'no replay while the game goes on');
  await page.waitForTimeout(700);
  await page.keyboard.press('x');  // not a choice
  await page.waitForTimeout(350);
  await page.keyboard.press('4');
  await waitForScreen(page, notice, 'the closing notice');
  const link = page.locator('#replay-download');
  await link.waitFor({ state: 'visible' });
  assert.equal(await link.getAttribute('download'), 'capquiz.rpl');
  const file = path.join(session.folder, 'capquiz.rpl');
  fs.writeFileSync(file, await downloaded(page));
  const shown = trimmed(await screenText(page));
  const native = nativeScreens('capquiz', file);
  assert.equal(native.status, 0, native.stderr);
  assert.deepEqual(native.keys, ['x', '4']);
  assert.deepEqual(trimmed(native.last), shown);
  // The notice stays until a new press, which still leads back to the list.
  await page.waitForFunction(() => consolePage.noticeTakesKeys());
  assert.ok(page.url().endsWith('capquiz.html'));
  await Promise.all([page.waitForURL('**/index.html'), page.keyboard.press('Space')]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a replay recorded natively plays in the page at its pace to the same last screen', async () => {
  const bytes = fs.readFileSync(session.native);
  const native = nativeScreens('roulette', session.native);
  assert.equal(native.status, 0, native.stderr);
  const { context, page } = await replayPage('roulette', { 'native.rpl': bytes });
  const started = Date.now();
  await page.goto(session.server.url + 'roulette.html?replay=replays/native.rpl');
  await finished(page);
  // Its last key came 4.55 s into the recording.
  assert.ok(Date.now() - started >= 4000, `played in ${Date.now() - started} ms`);
  assert.deepEqual(trimmed(await screenText(page)), trimmed(native.last));
  assert.equal(await page.locator('#message').isHidden(), true);
  // A page that plays a replay records none.
  assert.equal(await page.locator('#replay-download').isHidden(), true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('Esc stops a playback in the page, which ends there', async () => {
  const { context, page } = await replayPage('roulette', { 'native.rpl': fs.readFileSync(session.native) });
  await page.goto(session.server.url + 'roulette.html?replay=replays/native.rpl');
  await waitForScreen(page, showing('EUROPEAN ROULETTE'), 'the title');
  await page.keyboard.press('Escape');
  await finished(page);
  const rows = await screenText(page);
  assert.ok(showing('EUROPEAN ROULETTE')(rows) && !notice(rows), rows.join('\n'));
  assert.equal(await page.locator('#message').isHidden(), true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('Space pauses a playback in the page and goes on; + plays it faster', async () => {
  const bytes = fs.readFileSync(session.native);
  let { context, page } = await replayPage('roulette', { 'native.rpl': bytes });
  await page.goto(session.server.url + 'roulette.html?replay=replays/native.rpl');
  await waitForScreen(page, showing('EUROPEAN ROULETTE'), 'the title');
  await page.keyboard.press('Space');
  await page.waitForTimeout(5500);  // past the recording's end
  assert.ok(!(await page.title()).endsWith('(ended)'), 'paused');
  assert.ok(!notice(await screenText(page)));
  await page.keyboard.press('Space');
  await finished(page);
  assert.ok(notice(await screenText(page)));
  await context.close();

  ({ context, page } = await replayPage('roulette', { 'native.rpl': bytes }));
  await page.goto(session.server.url + 'roulette.html?replay=replays/native.rpl');
  await waitForScreen(page, showing('EUROPEAN ROULETTE'), 'the title');
  const started = Date.now();
  for (let i = 0; i < 3; ++i) await page.keyboard.press('+');  // eight times the pace
  await finished(page);
  assert.ok(Date.now() - started < 2500, `played in ${Date.now() - started} ms`);
  assert.ok(notice(await screenText(page)));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a replay dropped on the page plays there', async () => {
  const bytes = fs.readFileSync(session.native);
  const native = nativeScreens('roulette', session.native);
  const { context, page } = await replayPage('roulette', {});
  await page.goto(session.server.url + 'roulette.html');
  await waitForScreen(page, showing('EUROPEAN ROULETTE'), 'the title');
  const drop = await page.evaluateHandle((base64) => {
    const binary = atob(base64);
    const data = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) data[i] = binary.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], 'game.rpl', { type: 'application/octet-stream' }));
    return transfer;
  }, bytes.toString('base64'));
  await Promise.all([page.waitForURL('**/roulette.html?dropped-replay'),
    page.dispatchEvent('body', 'drop', { dataTransfer: drop })]);
  await finished(page);
  assert.deepEqual(trimmed(await screenText(page)), trimmed(native.last));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('replays that do not fit are refused in one line on the page', async () => {
  const whole = fs.readFileSync(session.native);
  const flipped = Buffer.from(whole);
  flipped[40] ^= 0x10;
  const cases = [
    // Cut before its first second of answers: nothing of it can be played.
    { name: 'cut.rpl', bytes: whole.subarray(0, 20), says: /cut short/ },
    { name: 'roulette.rpl', bytes: whole, says: /a replay of roulette, not of capquiz/ },
    { name: 'flipped.rpl', bytes: flipped, says: /damaged/ },
    { name: 'noise.rpl', bytes: Buffer.from('GIF89a and then some noise'), says: /not a replay/ },
    { name: 'missing.rpl', bytes: null, says: /could not be fetched \(the site answered 404\)/ },
  ];
  const replays = Object.fromEntries(cases.filter((c) => c.bytes).map((c) => [c.name, c.bytes]));
  for (const c of cases) {
    const { context, page } = await replayPage('capquiz', replays);
    await page.goto(session.server.url + `capquiz.html?replay=replays/${c.name}`);
    const message = page.locator('#message');
    await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('This replay'));
    const said = await message.textContent();
    assert.match(said, /^This replay cannot be played: [^\n]+\.$/, c.name);
    assert.match(said, c.says, `${c.name}: ${said}`);
    assert.deepEqual(page.errors, [], c.name);
    await context.close();
  }
  // Another game's replay, and one from another site.
  for (const [address, says] of [['replays/native.rpl', /a replay of roulette, not of capquiz/],
    ['http://example.invalid/game.rpl', /not on this site/]]) {
    const { context, page } = await replayPage('capquiz', { 'native.rpl': whole });
    await page.goto(session.server.url + `capquiz.html?replay=${encodeURIComponent(address)}`);
    await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('This replay'));
    assert.match(await page.locator('#message').textContent(), says);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test('mazechase with ghosts recorded in the page to its table plays the same natively and in the page', async () => {
  const context = await session.browser.newContext(noServiceWorker);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(session.server.url + 'mazechase.html');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await page.keyboard.press('3');
  await page.keyboard.press('Enter');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
  await page.keyboard.press('ArrowUp');
  await runFast(context, page);
  await waitForScreenInPlay(page, showing('Enter your name..'), 'the name asked after the last life');
  for (const key of ['R', 'P', 'L', 'Enter']) await page.keyboard.press(key);
  await waitForScreen(page, showing('Do you want another game ( Y or N )? '), 'the table and the question');
  await page.keyboard.press('n');
  await page.keyboard.press('Enter');
  await waitForScreen(page, notice, 'the closing notice');
  await page.locator('#replay-download').waitFor({ state: 'visible' });
  const file = path.join(session.folder, 'mazechase.rpl');
  fs.writeFileSync(file, await downloaded(page));
  const shown = trimmed(await screenText(page));
  const native = nativeScreens('mazechase', file);
  assert.equal(native.status, 0, native.stderr);
  assert.deepEqual(native.keys.slice(0, 3), ['3', 'Enter', 'Up']);
  assert.deepEqual(trimmed(native.last), shown);
  assert.deepEqual(page.errors, []);
  await context.close();

  // Played back in a page, on the virtual time too.
  const again = await replayPage('mazechase', { 'mazechase.rpl': fs.readFileSync(file) });
  await again.page.goto(session.server.url + 'mazechase.html?replay=replays/mazechase.rpl');
  await runFast(again.context, again.page);
  await waitWhilePlaying(again.page, () => ended(again.page), 'the end of the playback');
  assert.deepEqual(trimmed(await screenText(again.page)), shown);
  assert.equal(await again.page.locator('#message').isHidden(), true);
  assert.deepEqual(again.page.errors, []);
  await again.context.close();
});
