// Small screens: a canvas with fewer device pixels than the picture shows
// each device pixel as the mean of the picture pixels it covers (no column
// dropped, so every letter stays what it is), and a phone on its side gets
// the largest 4:3 picture its height allows.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { openFromIndex, showing, siteBrowserAndNativeScreens, waitForScreen } from './support.mjs';

const session = siteBrowserAndNativeScreens('legible-');

// The 640 x 200 picture (RGBA) shrunk to w x h by area, in floating point: channel values of each device pixel.
function areaAveraged(picture, w, h) {
  const out = new Float64Array(w * h * 3);
  const sx = 640 / w;
  const sy = 200 / h;
  for (let oy = 0; oy < h; ++oy) {
    const y0 = oy * sy;
    const y1 = y0 + sy;
    for (let ox = 0; ox < w; ++ox) {
      const x0 = ox * sx;
      const x1 = x0 + sx;
      const sum = [0, 0, 0];
      for (let y = Math.floor(y0); y < Math.min(200, Math.ceil(y1)); ++y) {
        const cy = Math.min(y + 1, y1) - Math.max(y, y0);
        for (let x = Math.floor(x0); x < Math.min(640, Math.ceil(x1)); ++x) {
          const cover = cy * (Math.min(x + 1, x1) - Math.max(x, x0));
          for (let c = 0; c < 3; ++c) sum[c] += cover * picture[(y * 640 + x) * 4 + c];
        }
      }
      for (let c = 0; c < 3; ++c) out[(oy * w + ox) * 3 + c] = sum[c] / (sx * sy);
    }
  }
  return out;
}

test('a 390 x 844 phone at one device pixel per CSS pixel shows the picture averaged by area', async () => {
  const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  // The canvas holds as many pixels as it covers on the screen, so the browser scales nothing.
  await page.waitForFunction(() => {
    const c = document.getElementById('screen');
    return c.width < 640 && Math.abs(c.width - c.getBoundingClientRect().width) <= 1;
  });
  const { width, height, pixels } = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    return { width: c.width, height: c.height, pixels: Array.from(data) };
  });
  assert.ok(Math.abs(width / height - 4 / 3) < 0.02, `${width} x ${height}`);
  // Either blink phase of the native picture, whichever the page showed.
  const worst = ['on', 'off'].map((phase) => {
    const expected = areaAveraged(fs.readFileSync(path.join(session.native, `pegsol.${phase}.rgba`)), width, height);
    let most = 0;
    for (let i = 0; i < width * height; ++i) {
      for (let c = 0; c < 3; ++c) most = Math.max(most, Math.abs(pixels[i * 4 + c] - expected[i * 3 + c]));
    }
    return most;
  });
  assert.ok(Math.min(...worst) <= 2.5, `largest difference from the area-averaged picture: ${worst.join(' or ')}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a phone on its side gets the largest 4:3 picture that fits its height', async () => {
  const context = await session.browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  const box = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(box.height - 390) <= 1 && Math.abs(box.width - 520) <= 1, `${box.width} x ${box.height}`);
  // Nothing beyond the screen: the footer and the pad stand beside the picture.
  const [scrollWidth, scrollHeight] = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  assert.deepEqual([scrollWidth, scrollHeight], [844, 390]);
  await context.close();
});

test('the last screen is drawn again at the new size when the phone turns after the end', async () => {
  const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await openFromIndex(context, session.server.url, 'pegsol');
  await waitForScreen(page, showing('*** QUARN ***'), 'the title');
  await page.keyboard.press('Escape');
  await waitForScreen(page, showing('All rights reserved'), 'the closing notice');
  const drawn = await page.evaluate(() => consolePage.draws);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction((n) => consolePage.draws > n && document.getElementById('screen').width === 520, drawn);
  // The notice's yellow title is on the canvas at its new size.
  const yellow = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, Math.ceil(c.height / 25)).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 160 && data[i + 1] > 160 && data[i + 2] < 120) ++n;
    return n;
  });
  assert.ok(yellow > 50, `${yellow} yellow pixels in the first row`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
