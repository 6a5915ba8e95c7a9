// What the page says while the game cannot show itself: a line while it
// loads (until its first screen), why it could not load, and for a page
// opened as a file (a game's or the list of games), that the folder has to
// be served.
var pageWords = (function () {
  var message = document.getElementById('message');
  var fixed = false;

  function say(text, kind) {
    if (!message || fixed) return;
    message.textContent = text;
    message.className = kind || '';
    message.hidden = false;
  }

  var words = {
    // The first screen is up: the loading line goes.
    shown: function () {
      shownYet = true;
      if (message && !fixed) message.hidden = true;
    },
    loadFailed: function (why) {
      say('The game could not be loaded (' + why + '). Check the connection and reload the page.', 'trouble');
      fixed = true;
    },
    fromFile: location.protocol === 'file:'
  };

  if (words.fromFile) {
    say('This page was opened as a file, and browsers do not run the games from files. Serve the folder ' +
        'instead: ./play web in the source folder, or any static web server in this folder (for example ' +
        '"python3 -m http.server"), and open the address it gives.', 'trouble');
    fixed = true;
  }
  // Until the first screen, a failure anywhere (a fetch refused, the wasm not compiled) is a failed load.
  var shownYet = false;
  function failedBeforeShown(reason) {
    if (shownYet) return;
    words.loadFailed(String((reason && reason.message) || reason || 'unknown trouble'));
  }
  if (typeof Module === 'object') {
    window.addEventListener('unhandledrejection', function (e) { failedBeforeShown(e.reason); });
    window.addEventListener('error', function (e) { failedBeforeShown(e.error || e.message); });
    Module.onAbort = function (what) {
      words.loadFailed(String(what || 'the program stopped'));
    };
  }
  window.addEventListener('load', function () {
    if (typeof consolePage !== 'object') return;
    if (consolePage.draws > 0) {
      words.shown();
    } else {
      consolePage.drawn.push(function once() {
        words.shown();
        consolePage.drawn.splice(consolePage.drawn.indexOf(once), 1);
      });
    }
  });
  return words;
})();
