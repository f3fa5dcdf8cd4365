// The functions the web backend calls, handed on to the page (page.js).
mergeInto(LibraryManager.library, {
  tonquirl_page_draw: function(rgba) { tonquirlPage.draw(rgba); },
  tonquirl_page_pointer_shape: function(rgba, width, height) { tonquirlPage.pointerShape(rgba, width, height); },
  tonquirl_page_pointer: function(shown, x, y) { tonquirlPage.pointer(shown !== 0, x, y); },
  tonquirl_page_take_mouse: function() { return tonquirlPage.takeMouse(); },
  tonquirl_page_take_key: function() { return tonquirlPage.takeKey() ? 1 : 0; },
  tonquirl_page_take_stroke: function() { return tonquirlPage.takeStroke(); },
  tonquirl_page_take_wheel: function() { return tonquirlPage.takeWheel(); },
  tonquirl_page_polled: function(busy) { tonquirlPage.polled(busy); },
  tonquirl_page_take_drop: function(buffer, capacity) {
    var path = tonquirlPage.files.takeDrop();
    if (path === null) return -1;
    stringToUTF8(path, buffer, capacity);
    return lengthBytesUTF8(path);
  },
  tonquirl_page_take_folder_change: function() { return tonquirlPage.files.takeFolderChange() ? 1 : 0; },
  tonquirl_sound_rate: function(path) { return tonquirlPage.sound.rateOf(UTF8ToString(path)); },
  tonquirl_sound_decode: function(path, facts) {
    return Asyncify.handleSleep(function(wakeUp) {
      tonquirlPage.sound.decode(UTF8ToString(path), function(found) {
        if (found) HEAP32.set(found, facts >> 2);
        wakeUp(found ? 1 : 0);
      });
    });
  },
  tonquirl_sound_take: function(target, count) {
    tonquirlPage.sound.take(HEAPF32.subarray(target >> 2, (target >> 2) + count));
  },
  tonquirl_sound_resample: function(input, count, fromRate, toRate, output, made) {
    return tonquirlPage.sound.resample(HEAPF32.subarray(input >> 2, (input >> 2) + count), fromRate, toRate,
                                       HEAPF32.subarray(output >> 2, (output >> 2) + made)) ? 1 : 0;
  },
  tonquirl_capture_start: function(rate) {
    return Asyncify.handleSleep(function(wakeUp) {
      tonquirlPage.capture.start(rate, function(started) { wakeUp(started ? 1 : 0); });
    });
  },
  tonquirl_capture_take: function(target, capacity) {
    return tonquirlPage.capture.take(HEAPF32.subarray(target >> 2, (target >> 2) + capacity));
  },
  tonquirl_capture_stop: function() { tonquirlPage.capture.stop(); },
  tonquirl_audio_available: function() { return tonquirlPage.audio.available() ? 1 : 0; },
  tonquirl_audio_lead: function() { return tonquirlPage.audio.lead(); },
  tonquirl_audio_queue: function(samples, count, rate) { tonquirlPage.audio.queue(samples, count, rate); },
  tonquirl_audio_drop: function() { tonquirlPage.audio.drop(); },
});
