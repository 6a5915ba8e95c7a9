// The screen for those who do not see the picture: its rows in a live region,
// where a screen reader announces the rows that changed (at most once a
// second while a game draws often), and a text view that shows the screen as
// text to select, zoom or read in high contrast.
(function () {
  if (typeof consolePage !== 'object' || typeof consoleScreenText !== 'function') return;
  var spoken = document.getElementById('spoken');
  var canvas = document.getElementById('screen');
  var textView = document.getElementById('text-view');
  var textSwitch = document.getElementById('text-switch');
  var interval = 1000;  // milliseconds between announcements
  var lines = [];
  var announced = 0;
  var pending = null;
  consolePage.announcements = 0;  // times the region was brought up to date

  function rowsNow() {
    return consoleScreenText().map(function (row) { return row.replace(/\s+$/, ''); });
  }

  function announce() {
    pending = null;
    announced = performance.now();
    var rows = rowsNow();
    if (rows.length === 0) return;
    // Only the rows that changed are touched, so only they are announced.
    rows.forEach(function (text, i) {
      if (!lines[i]) {
        lines[i] = document.createElement('div');
        spoken.appendChild(lines[i]);
      }
      if (lines[i].textContent !== text) lines[i].textContent = text;
    });
    consolePage.announcements += 1;
  }

  var viewPending = false;
  function showText() {
    viewPending = false;
    if (!textView.hidden) textView.textContent = rowsNow().join('\n');
  }

  consolePage.drawn.push(function () {
    // After the program's step, when it waits: not from inside its drawing.
    if (!pending) pending = setTimeout(announce, Math.max(0, announced + interval - performance.now()));
    if (!viewPending && !textView.hidden) {
      viewPending = true;
      requestAnimationFrame(showText);
    }
  });

  textSwitch.addEventListener('click', function () {
    var on = textView.hidden;
    textView.hidden = !on;
    canvas.hidden = on;
    textSwitch.setAttribute('aria-pressed', on ? 'true' : 'false');
    textSwitch.textContent = on ? 'Picture' : 'Text view';
    showText();
  });
})();
