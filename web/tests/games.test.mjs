// The other three games in the browser: mazechase played to the end with the
// table kept over a reload, a capquiz quiz, and a roulette spin for two.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { noServiceWorker, openFromIndex, screenText, showing, siteAndBrowser, typeKeys, waitForScreen } from './support.mjs';

const session = siteAndBrowser();

// Chromium's virtual time: the page's timers and clock run as fast as it can go.
async function runFast(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance' });
}

test('mazechase played with the arrow keys to the end, the table kept over a reload', async () => {
  const context = await session.browser.newContext(noServiceWorker);
  let page = await openFromIndex(context, session.server.url, 'mazechase');
  await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the number of ghosts asked');
  await typeKeys(page, '4\n');
  await waitForScreen(page, (rows) => !showing('GHOSTS')(rows), 'the maze');
  await page.keyboard.press('ArrowLeft');
  await runFast(context, page);
  let rows = await waitForScreen(page, showing('Enter your name..'), 'the name asked after the last life', 120000);
  const score = Number(rows.join('\n').match(/Your score of (\d+) is one of the ten best/)?.[1]);
  assert.ok(score > 0, 'dots eaten on the way left');
  await typeKeys(page, 'WEB PLAYER\n');
  rows = await waitForScreen(page, showing('Do you want another game ( Y or N )? '), 'the table and the question');
  const entry = new RegExp(`║ WEB PLAYER {11}║ ${score} +║ +1 +║ +4 +║`);
  assert.match(rows[1], entry, 'the first line of the table');

  await page.reload();
  rows = await waitForScreen(page, showing('How many GHOSTS (1 to 4)? '), 'the start after the reload');
  assert.match(rows[1], entry, 'the table read back from the browser storage');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The capitals of the fifty states, to judge the quiz's statements by.
const capitals = {
  Alabama: 'Montgomery', Alaska: 'Juneau', Arizona: 'Phoenix', Arkansas: 'Little Rock', California: 'Sacramento',
  Colorado: 'Denver', Connecticut: 'Hartford', Delaware: 'Dover', Florida: 'Tallahassee', Georgia: 'Atlanta',
  Hawaii: 'Honolulu', Idaho: 'Boise', Illinois: 'Springfield', Indiana: 'Indianapolis', Iowa: 'Des Moines',
  Kansas: 'Topeka', Kentucky: 'Frankfort', Louisiana: 'Baton Rouge', Maine: 'Augusta', Maryland: 'Annapolis',
  Massachusetts: 'Boston', Michigan: 'Lansing', Minnesota: 'St. Paul', Mississippi: 'Jackson',
  Missouri: 'Jefferson City', Montana: 'Helena', Nebraska: 'Lincoln', Nevada: 'Carson City',
  'New Hampshire': 'Concord', 'New Jersey': 'Trenton', 'New Mexico': 'Santa Fe', 'New York': 'Albany',
  'North Carolina': 'Raleigh', 'North Dakota': 'Bismarck', Ohio: 'Columbus', Oklahoma: 'Oklahoma City',
  Oregon: 'Salem', Pennsylvania: 'Harrisburg', 'Rhode Island': 'Providence', 'South Carolina': 'Columbia',
  'South Dakota': 'Pierre', Tennessee: 'Nashville', Texas: 'Austin', Utah: 'Salt Lake City', Vermont: 'Montpelier',
  Virginia: 'Richmond', Washington: 'Olympia', 'West Virginia': 'Charleston', Wisconsin: 'Madison',
  Wyoming: 'Cheyenne',
};

test('capquiz: a true-or-false quiz answered for four questions', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'capquiz');
  await waitForScreen(page, showing('ENTER CHOICE'), 'the menu');
  await typeKeys(page, '1');
  let correct = 0;
  for (let n = 1; n <= 4; ++n) {
    let rows = await waitForScreen(page, showing('<F> = False'), `question ${n}`);
    const at = rows.findIndex((row) => row.trim() === 'is the capital of');
    const capital = rows[at - 1].trim();
    const state = rows[at + 1].trim();
    assert.ok(state in capitals, `a state: ${state}`);
    const answer = n % 2 === 1;
    await page.keyboard.press(answer ? 't' : 'f');
    rows = await waitForScreen(page, showing('Hit any key for new selection'), `the verdict on question ${n}`);
    const right = answer === (capitals[state] === capital);
    if (right) ++correct;
    assert.ok(showing(right ? ' CORRECT ' : ' INCORRECT ')(rows), `the verdict on ${capital} and ${state}`);
    assert.equal(rows[1].trim(), `Total quizzed = ${n}`);
    const percent = String(Math.floor((correct * 100) / n)).padStart(3, ' ');
    assert.equal(rows[2].trim(), `Total correct = ${correct} ..... ${percent}%`);
    await page.keyboard.press('Space');
  }
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A bet's result: the amount times the odds won, or the amount lost.
function settle(winning, bets) {
  let change = 0;
  const won = (amount, odds, wins) => (change += wins ? amount * odds : -amount);
  won(bets.number.amount, 35, bets.number.on === winning);
  won(bets.parity.amount, 2, winning !== 0 && (winning % 2 === 1) === (bets.parity.on === 'o'));
  const third = { f: 1, s: 2, t: 3 }[bets.block.on];
  won(bets.block.amount, 3, winning !== 0 && Math.ceil(winning / 12) === third);
  return change;
}

test('roulette: one spin for two players on the graphics screen', async () => {
  const context = await session.browser.newContext();
  const page = await openFromIndex(context, session.server.url, 'roulette');
  await waitForScreen(page, showing('NUMBER OF PLAYERS (max. 4)?'), 'the number of players asked');
  await typeKeys(page, '2\n100\n200\n');
  await waitForScreen(page, showing('PLACE YOUR BETS'), 'the table');
  const bets = [
    { number: { on: 17, amount: 10 }, parity: { on: 'o', amount: 5 }, block: { on: 's', amount: 20 } },
    { number: { on: 4, amount: 10 }, parity: { on: 'e', amount: 5 }, block: { on: 'f', amount: 10 } },
  ];
  for (const b of bets) {
    await typeKeys(page, `${b.number.on}\n${b.number.amount}\n${b.parity.on}\n${b.parity.amount}\n`);
    await typeKeys(page, `${b.block.on}\n${b.block.amount}\n`);
  }
  const rows = await waitForScreen(page, showing('DO YOU WANT TO PLAY AGAIN (Y/N) ?'), 'the results', 60000);
  const heading = rows.findIndex((row) => row.includes('THE WINNING BETS ARE'));
  const winning = Number(rows[heading + 2].slice(30).match(/# (\d+)/)[1]);
  assert.ok(winning >= 0 && winning <= 36);
  const left = [1, 2].map((p) => Number(rows.find((row) => row.startsWith(`# ${p} `)).slice(3, 30).trim()));
  assert.deepEqual(left, [100 + settle(winning, bets[0]), 200 + settle(winning, bets[1])]);
  // On the graphics surface: the wheel and the table are drawn, not written.
  const lit = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 200).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255) ++n;
    return n;
  });
  assert.ok(lit > 2000, `white pixels on the surface: ${lit}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
