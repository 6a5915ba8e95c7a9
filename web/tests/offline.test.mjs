// The site installs and plays offline: each page names a web app manifest
// with icons at the sizes browsers ask; after one visit the service worker
// keeps every file, so every game loads with the network and the server
// gone; a new build of the site replaces what it kept.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { launchBrowser, serveSite, showing, site, waitForScreen, waitLimit } from './support.mjs';

const games = { roulette: 'EUROPEAN ROULETTE', mazechase: 'How many GHOSTS (1 to 4)? ', capquiz: 'ENTER CHOICE', pegsol: '*** QUARN ***' };

function siteFiles(folder) {
  return fs.readdirSync(folder, { recursive: true })
    .filter((name) => fs.statSync(path.join(folder, name)).isFile() && name !== 'service_worker.js');
}

// The width and height a PNG file says it has.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The names of the caches the site's service worker keeps, and how many files each holds.
const kept = (page) => page.evaluate(async () => {
  const names = (await caches.keys()).filter((name) => name.startsWith('pc-console-games '));
  return Promise.all(names.map(async (name) => [name, (await (await caches.open(name)).keys()).length]));
});

async function until(what, test) {
  const end = Date.now() + waitLimit;
  while (!(await test())) {
    if (Date.now() > end) assert.fail(`never ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Visits the list of games and waits until its service worker controls the page with every file kept.
async function visitOnce(page, url, count) {
  await page.goto(url + 'index.html');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
  });
  const files = await kept(page);
  assert.equal(files.length, 1, JSON.stringify(files));
  assert.equal(files[0][1], count, 'every file of the site kept');
}

test('each page names a manifest for a standalone app with its icons at 192 and 512 pixels', async () => {
  const server = await serveSite();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    for (const name of ['index', ...Object.keys(games)]) {
      await page.goto(`${server.url}${name}.html`);
      const links = await page.evaluate(() => Object.fromEntries(
        [...document.querySelectorAll('link[rel=manifest], link[rel=icon], link[rel=apple-touch-icon]')].map((l) => [l.rel, l.href])));
      const manifest = await (await fetch(links.manifest)).json();
      assert.equal(manifest.display, 'standalone', name);
      assert.equal(manifest.start_url, `${name}.html`);
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
      assert.ok(manifest.name.length > 0 && manifest.short_name.length > 0);
      const sizes = [];
      for (const icon of manifest.icons) {
        const bytes = Buffer.from(await (await fetch(new URL(icon.src, links.manifest))).arrayBuffer());
        assert.equal(pngSize(bytes), icon.sizes, icon.src);
        sizes.push(icon.sizes);
      }
      assert.deepEqual(sizes, ['192x192', '512x512']);
      assert.equal(pngSize(Buffer.from(await (await fetch(links.icon)).arrayBuffer())), '32x32');
      assert.equal(pngSize(Buffer.from(await (await fetch(links['apple-touch-icon'])).arrayBuffer())), '180x180');
    }
  } finally {
    await browser.close();
    await server.close();
  }
});

test('after one visit every game loads offline, with the server gone', async () => {
  const server = await serveSite();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await visitOnce(page, server.url, siteFiles(site).length);
    await context.setOffline(true);
    await server.close();
    for (const [game, landmark] of Object.entries(games)) {
      const response = await page.goto(`${server.url}${game}.html`);
      assert.ok(response.fromServiceWorker(), game);
      await waitForScreen(page, showing(landmark), `${game}'s first screen offline`);
    }
    // The site's folder itself is the list of games.
    await page.goto(server.url);
    assert.ok(await page.locator('#mazechase').isVisible());
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a new build of the site replaces the files kept from the old one', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'site-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serveSite(copy);
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await visitOnce(page, server.url, siteFiles(copy).length);
    const [[old]] = await kept(page);
    // The next build: another list of games and another version.
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<h1>PC console games</h1>', '<h1>PC console games, rebuilt</h1>'));
    const worker = path.join(copy, 'service_worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var version = '[0-9a-f]+';/, "var version = 'rebuilt';"));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await until('kept the new build alone', async () => {
      const now = await kept(page);
      return now.length === 1 && now[0][0].endsWith(' rebuilt') && now[0][1] === siteFiles(copy).length;
    });
    assert.ok(old.endsWith(' ' + fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8').match(/var version = '([0-9a-f]+)';/)[1]));
    await context.setOffline(true);
    await server.close();
    await page.reload();
    assert.equal(await page.locator('h1').textContent(), 'PC console games, rebuilt');
    await context.close();
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
