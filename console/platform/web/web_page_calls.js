// What the program calls on its page (web_page_calls.hpp), linked in with
// --js-library: each hands the call to the page's objects, consolePage and
// consoleAudio (web_page.js), consoleGamepads (web_gamepads.js) and
// consoleReplay.

mergeInto(LibraryManager.library, {
  web_draw: function (rgba, first, last, border, width, height) {
    consolePage.draw(rgba, first, last, border, width, height);
  },
  web_canvas_device_width: function () { return consolePage.deviceWidth(); },
  web_canvas_device_height: function () { return consolePage.deviceHeight(); },
  web_bell: function () { consolePage.bell(); },
  web_finished: function () { consolePage.finished(); },
  web_key_taken: function () { consolePage.keysTaken += 1; },
  web_pen_tracked: function (on) { consolePage.penTracked = !!on; },
  web_wait: function (millis, wakeOnKey) {
    Asyncify.handleSleep(function (wakeUp) { consolePage.sleep(millis, wakeOnKey, wakeUp); });
  },

  web_program_millis: function () { return consolePage.programMillis(); },
  web_epoch_millis: function () { return performance.timeOrigin + consolePage.programMillis(); },
  web_zone_offset_minutes: function (millis) { return -new Date(millis).getTimezoneOffset(); },

  web_audio_run_starts: function () { consoleAudio.runStarts(); },
  web_audio_tone: function (frequency, startSample, endSample) {
    consoleAudio.tone(frequency, startSample, endSample);
  },
  web_audio_cut: function () { consoleAudio.cut(); },

  web_read_gamepads: function (readings) { consoleGamepads.read(readings); },

  web_replay_given: function () { return consoleReplay.given; },
  web_replay_refused: function (why) { consoleReplay.refused(UTF8ToString(why)); },
  web_replay_says: function (text) { consoleReplay.say(UTF8ToString(text)); },
  web_replay_recorded: function (path, program) {
    consoleReplay.recorded(UTF8ToString(path), UTF8ToString(program));
  }
});
