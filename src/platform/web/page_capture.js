// Sound in for the program (pre-js after page.js): the microphone through
// getUserMedia, asked for when a recording starts, in an audio context of
// its own at the rate the program asks for (the browser converts the
// device's rate), its samples collected by the capture worklet until the
// program takes them. A refused permission or no device is no microphone.
tonquirlPage.capture = (function() {
  var session = null;  // {stream, context, node}
  var pieces = [];     // Float32Arrays as they came
  var offset = 0;      // samples of pieces[0] already taken

  function stop() {
    if (session) {
      session.stream.getTracks().forEach(function(track) { track.stop(); });
      if (session.node) session.node.disconnect();
      session.context.close();
    }
    session = null;
    pieces = [];
    offset = 0;
  }

  function start(rate, done) {
    stop();
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia || !window.AudioWorkletNode) {
      done(false);
      return;
    }
    // The editor's own sound as the microphone hears it: no echo
    // cancelling, noise suppression or gain of the browser's.
    var wanted = { audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false } };
    navigator.mediaDevices.getUserMedia(wanted).then(function(stream) {
      var context = new AudioContext({ sampleRate: rate });
      session = { stream: stream, context: context, node: null };
      return context.audioWorklet.addModule('audio_worklet.js').then(function() {
        var node = new AudioWorkletNode(context, 'tonquirl-capture',
                                        { numberOfInputs: 1, numberOfOutputs: 0, channelCount: 1,
                                          channelCountMode: 'explicit', channelInterpretation: 'speakers' });
        node.port.onmessage = function(event) { if (session) pieces.push(event.data); };
        context.createMediaStreamSource(stream).connect(node);
        session.node = node;
        context.resume();
        done(true);
      });
    }).catch(function(error) {
      console.warn('Tonquirl: no microphone:', error);
      stop();
      done(false);
    });
  }

  // Up to target.length samples into target; answers how many.
  function take(target) {
    var count = 0;
    while (count < target.length && pieces.length) {
      var piece = pieces[0];
      var part = Math.min(target.length - count, piece.length - offset);
      target.set(piece.subarray(offset, offset + part), count);
      count += part;
      offset += part;
      if (offset === piece.length) {
        pieces.shift();
        offset = 0;
      }
    }
    return count;
  }

  return { start: start, take: take, stop: stop };
})();
