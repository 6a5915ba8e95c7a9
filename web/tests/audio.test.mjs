// The tones in Web Audio: frequencies and lengths exact to the sample at the
// audio context's rate (a 1/400 s unit is 110.25 samples at 44.1 kHz), with no
// drift over a run of tones; and the square waves sound from their first frame
// to their last as scheduled.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openFromIndex, showing, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

// The frame on which a tone begins that many units after its run began.
const frameAfter = (origin, units, rate) => origin + Math.round((units * rate) / 400);

const toneLog = (page) => page.evaluate(() => consoleAudio.log);

test('the pegsol refusal buzz: 37 Hz for 5 ticks (110 units)', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');  // the first key lets the page make sound
  await waitForScreen(page, showing('Move from ?'), 'the board');
  await typeKeys(page, '1\n3\n');
  await waitForScreen(page, showing('Move from ?'), 'the prompt after the refusal');
  let log = [];
  for (let i = 0; i < 100 && log.length === 0; ++i) {
    log = await toneLog(page);
    await page.waitForTimeout(20);
  }
  assert.equal(log.length, 1, JSON.stringify(log));
  const [buzz] = log;
  assert.equal(buzz.frequency, 37);
  assert.equal(buzz.endFrame - buzz.startFrame, frameAfter(0, 110, buzz.rate));
  await context.close();
});

test('mazechase chirps: 104 Hz and 65 Hz every 51 units, with no drift over a run', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await typeKeys(page, '1\n');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(2500);
  const log = await toneLog(page);
  const runs = new Map();
  for (const tone of log) runs.set(tone.run, [...(runs.get(tone.run) ?? []), tone]);
  let longest = 0;
  for (const tones of runs.values()) {
    if (tones[0].frequency !== 104) continue;  // not a run of chirps
    const origin = tones[0].startFrame;
    tones.forEach((tone, k) => {
      // "n9n0n1n0" at tempo 255, length 14: 22 units of note 9, 3 + 26 silent, 22 of note 1, 3 + 26 silent.
      assert.equal(tone.frequency, k % 2 === 0 ? 104 : 65, `tone ${k}`);
      assert.equal(tone.startFrame, frameAfter(origin, 51 * k, tone.rate), `start of tone ${k}`);
      assert.equal(tone.endFrame, frameAfter(origin, 51 * k + 22, tone.rate), `end of tone ${k}`);
    });
    longest = Math.max(longest, tones.length);
  }
  assert.ok(longest >= 4, `a run of chirps: ${JSON.stringify(log.slice(0, 8))}`);
  await context.close();
});

test('without Web Audio the games go on silently', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Space');
  await waitForScreen(page, showing('Move from ?'), 'the board');
  // The refusal's buzz is played by the silent player; the next move is taken after it.
  await typeKeys(page, '1\n3\n5\n17\n');
  await waitForScreen(page, showing('Pegs remaining = 31 '), 'the move after the refusal');
  assert.deepEqual(await toneLog(page), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a scheduled square wave sounds exactly from its first frame to its last', async () => {
  const context = await session.browser.newContext();
  const page = await context.newPage();
  await page.goto(session.server.url + 'pegsol.html');
  const renders = await page.evaluate(async () => {
    const out = [];
    for (const rate of [44100, 48000]) {
      const context = new OfflineAudioContext(1, rate / 2, rate);
      // A tone that starts on a frame that is no whole number of milliseconds.
      const start = 6686;
      const end = start + Math.round((110 * rate) / 400);
      consoleAudio.schedule(context, context.destination, 37, start, end);
      const data = (await context.startRendering()).getChannelData(0);
      let first = -1;
      let last = -1;
      for (let i = 0; i < data.length; ++i) {
        if (data[i] !== 0) {
          if (first < 0) first = i;
          last = i;
        }
      }
      out.push({ rate, start, end, first, last });
    }
    return out;
  });
  for (const r of renders) {
    // The wave begins at phase 0 (a zero sample) on its first frame and stops before its end frame.
    assert.equal(r.first, r.start + 1, JSON.stringify(r));
    assert.equal(r.last, r.end - 1, JSON.stringify(r));
  }
  await context.close();
});
