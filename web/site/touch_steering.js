// Arrow keys without a keyboard: a swipe on the picture is the arrow of its
// direction, and on a touch screen with no keyboard an arrow pad beside the
// picture. Both reach the game as plain key presses.
(function () {
  if (typeof consolePage !== 'object') return;
  var canvas = document.getElementById('screen');
  var pad = document.getElementById('pad');

  // A finger or a stylus moved this far (CSS pixels, or a share of the picture's width) is a swipe.
  function reach() { return Math.max(16, canvas.getBoundingClientRect().width * 0.04); }

  var swipe = null;
  function direction(dx, dy) {
    if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 'ArrowLeft' : 'ArrowRight';
    return dy < 0 ? 'ArrowUp' : 'ArrowDown';
  }
  canvas.addEventListener('pointerdown', function (e) {
    // The mouse is the light pen and never swipes; nor does a touch while the pen is read.
    swipe = e.pointerType === 'mouse' ? null : {id: e.pointerId, x: e.clientX, y: e.clientY, last: null};
  });
  canvas.addEventListener('pointermove', function (e) {
    if (!swipe || e.pointerId !== swipe.id || consolePage.penTracked) return;
    var dx = e.clientX - swipe.x;
    var dy = e.clientY - swipe.y;
    if (Math.hypot(dx, dy) < reach()) return;
    // One arrow for each stretch of the swipe; a turn in its course is a new arrow.
    var arrow = direction(dx, dy);
    swipe.x = e.clientX;
    swipe.y = e.clientY;
    if (arrow === swipe.last) return;
    swipe.last = arrow;
    consolePage.pressKey(arrow, arrow);
  });
  function end(e) {
    if (swipe && e.pointerId === swipe.id) swipe = null;
  }
  canvas.addEventListener('pointerup', end);
  canvas.addEventListener('pointercancel', end);

  if (!pad) return;
  // A touch screen and no keyboard: no hover and a coarse pointer; a key from a
  // keyboard later says there is one after all.
  var touchOnly = window.matchMedia && matchMedia('(hover: none) and (pointer: coarse)').matches;
  pad.hidden = !touchOnly;
  document.addEventListener('keydown', function (e) {
    if (e.code && e.target.id !== 'typing' && !pad.hidden) pad.hidden = true;
  });
  Array.prototype.forEach.call(pad.querySelectorAll('button'), function (button) {
    button.addEventListener('pointerdown', function (e) {
      e.preventDefault();  // the focus stays where it was, and a quick second tap does not zoom
      consolePage.pressKey(button.dataset.code, button.dataset.code);
    });
    button.addEventListener('click', function (e) {
      // A click with no pointer before it (a screen reader's, say) presses too.
      if (e.detail === 0) consolePage.pressKey(button.dataset.code, button.dataset.code);
    });
  });
})();
