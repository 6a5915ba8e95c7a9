// A page out of sight holds the game: while it is hidden (the Page Visibility
// state, emulated) the program's clock stands still, so mazechase's ghosts
// and face do not move, and once it is shown again the game goes on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { noServiceWorker, openFromIndex, screenText, showing, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

// Runs the page's timers and clock for that many milliseconds of Chromium's virtual time, then holds them.
async function runFor(cdp, millis) {
  const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: millis });
  await expired;
}

async function setVisibility(page, state) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

const counts = (page) => page.evaluate(() => ({
  draws: consolePage.draws, heldWakes: consolePage.heldWakes, page: performance.now(), program: consolePage.programMillis(),
  tones: consoleAudio.log.length, audio: consoleAudio.context?.state,
}));

test('a hidden page holds mazechase where it was, and it goes on when shown', async () => {
  const context = await session.browser.newContext(noServiceWorker);
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await typeKeys(page, '4\n');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows) && rows.some((r) => r.includes('☻')), 'the maze');
  await page.keyboard.press('ArrowLeft');
  const cdp = await context.newCDPSession(page);
  await runFor(cdp, 1000);
  const playing = await screenText(page);
  const seen = await counts(page);
  await runFor(cdp, 1000);
  assert.notDeepEqual(await screenText(page), playing, 'the game moves while the page is seen');
  assert.ok((await counts(page)).tones > seen.tones, 'and chirps as the face eats the dots');

  await setVisibility(page, 'hidden');
  const hidden = await screenText(page);
  const before = await counts(page);
  await runFor(cdp, 5000);
  const during = await counts(page);
  assert.ok(during.page - before.page >= 4900, `five seconds passed on the page: ${during.page - before.page} ms`);
  assert.ok(during.heldWakes > before.heldWakes, 'the program\'s wake-up came due and was held');
  assert.equal(during.draws, before.draws, 'nothing was drawn');
  assert.equal(during.program, before.program, 'the program\'s clock stood still');
  assert.equal(during.tones, before.tones, 'no tone was taken from the queue');
  assert.equal(during.audio, 'suspended', 'the sound stopped where it was');
  assert.deepEqual(await screenText(page), hidden, 'nothing moved');

  await setVisibility(page, 'visible');
  await runFor(cdp, 1000);
  const shown = await counts(page);
  assert.ok(shown.draws > during.draws, 'drawn again once shown');
  assert.equal(shown.audio, 'running');
  const ran = shown.program - during.program;
  assert.ok(ran >= 900 && ran <= 1100, `the program's clock went on from where it stood (${ran} ms for 1000)`);
  assert.notDeepEqual(await screenText(page), hidden, 'the game goes on');
  assert.deepEqual(page.errors, []);
  await context.close();
});
