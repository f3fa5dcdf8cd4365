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
  tonquirl_audio_available: function() { return tonquirlPage.audio.available() ? 1 : 0; },
  tonquirl_audio_lead: function() { return tonquirlPage.audio.lead(); },
  tonquirl_audio_queue: function(samples, count, rate) { tonquirlPage.audio.queue(samples, count, rate); },
  tonquirl_audio_drop: function() { tonquirlPage.audio.drop(); },
});
