// Each game loads from the list of games and shows its first screen: the same
// text as the native console, and on the canvas the window's picture of it,
// pixel for pixel.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { canvasPixels, openFromIndex, showing, siteBrowserAndNativeScreens, typeKeys, waitForScreen } from './support.mjs';

const session = siteBrowserAndNativeScreens('first-screens-');

// What each first screen says, from the games' own rules.
const landmarks = {
  roulette: 'EUROPEAN ROULETTE',
  mazechase: 'Name',
  capquiz: 'U.S. STATES & CAPITALS',
  pegsol: '*** QUARN ***',
};

// The canvas is the window's picture of the screen the native console shows, pixel for pixel.
async function expectNativeScreen(page, name) {
  const expected = fs.readFileSync(path.join(session.native, `${name}.txt`), 'utf8').split('\n').slice(0, 25);
  await waitForScreen(page, (rows) => rows.join('\n') === expected.join('\n'), `the ${name} screen`);
  const pixels = await canvasPixels(page);
  const phases = ['on', 'off'].map((phase) => fs.readFileSync(path.join(session.native, `${name}.${phase}.rgba`)));
  const differing = phases.map((picture) => {
    let n = 0;
    for (let i = 0; i < picture.length; i += 4) if (picture.readUInt32BE(i) !== pixels.readUInt32BE(i)) ++n;
    return n;
  });
  assert.ok(differing.includes(0), `canvas pixels that differ from the window's picture: ${differing.join(' or ')}`);
}

for (const game of Object.keys(landmarks)) {
  test(`${game} shows its first screen`, async () => {
    const expected = fs.readFileSync(path.join(session.native, `${game}.txt`), 'utf8');
    assert.ok(expected.includes(landmarks[game]), `the native ${game} screen`);
    const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await openFromIndex(context, session.server.url, game);
    await expectNativeScreen(page, game);
    // Shown at the PC's 4:3, as large as the window allows, with crisp pixels.
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width} x ${box.height}`);
    assert.ok(box.width > 0.85 * 1024 || box.height > 0.85 * 768, `${box.width} x ${box.height} in 1024 x 768`);
    assert.equal(await page.locator('#screen').evaluate((c) => getComputedStyle(c).imageRendering), 'pixelated');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test('the roulette table on the graphics surface', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'roulette');
  await waitForScreen(page, showing('NUMBER OF PLAYERS (max. 4)?'), 'the number of players asked');
  await typeKeys(page, '2\n100\n200\n');
  await expectNativeScreen(page, 'roulette-table');
  assert.deepEqual(page.errors, []);
  await context.close();
});
