// The page's gamepads for the program, through the Gamepad API. The program
// reads them at the console's clock ticks, and only while one is connected:
// the page tells it when that changes.

var consoleGamepads = (function () {
  // The buttons the program takes, in its order (up, down, left, right,
  // south, east, start, back), as the standard layout numbers them.
  var standard = [12, 13, 14, 15, 0, 1, 9, 8];
  var slots = 4;

  function present() {
    var list = navigator.getGamepads ? navigator.getGamepads() : [];
    var any = false;
    for (var i = 0; i < list.length; ++i) any = any || !!(list[i] && list[i].connected !== false);
    return any;
  }

  function tell() {
    if (typeof Module._webGamepadsConnected === 'function' && runtimeInitialized) {
      Module._webGamepadsConnected(present() ? 1 : 0);
      // A program asleep until a key reads the pads from now on at its ticks.
      consolePage.rouse();
    }
  }

  var pads = {
    polls: 0,  // how often the program has read the pads (for tests)
    // Writes three ints a slot at the address: the buttons held as bits
    // (-1 for an empty slot), the left stick's x and y in ten-thousandths.
    read: function (at) {
      pads.polls += 1;
      var list = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var slot = 0; slot < slots; ++slot) {
        var pad = slot < list.length ? list[slot] : null;
        var base = (at >> 2) + 3 * slot;
        if (!pad || pad.connected === false) {
          HEAP32[base] = -1;
          HEAP32[base + 1] = 0;
          HEAP32[base + 2] = 0;
          continue;
        }
        var bits = 0;
        standard.forEach(function (index, bit) {
          var b = pad.buttons[index];
          if (b && (b.pressed || b.value > 0.5)) bits |= 1 << bit;
        });
        HEAP32[base] = bits;
        HEAP32[base + 1] = Math.round((pad.axes[0] || 0) * 10000);
        HEAP32[base + 2] = Math.round((pad.axes[1] || 0) * 10000);
      }
    }
  };
  window.addEventListener('gamepadconnected', tell);
  window.addEventListener('gamepaddisconnected', tell);
  // A pad already known when the program starts.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(tell);
  return pads;
})();
