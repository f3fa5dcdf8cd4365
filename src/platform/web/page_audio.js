// Audio out of the page (pre-js after page.js): an AudioContext with the
// worklet of audio_worklet.js, resumed at the user's first click or key.
// The backend queues samples a little ahead of what is heard; `lead` says
// how far, from the context's own clock.
tonquirlPage.audio = (function(figures) {
  var context = null;
  var node = null;
  var waiting = [];  // queued before the worklet was ready
  var queuedUntil = 0;

  var Context = window.AudioContext || window.webkitAudioContext;
  if (Context && window.AudioWorkletNode) {
    context = new Context();
    context.audioWorklet.addModule('audio_worklet.js').then(function() {
      node = new AudioWorkletNode(context, 'tonquirl-output',
                                  { numberOfInputs: 0, outputChannelCount: [1] });
      node.connect(context.destination);
      node.port.onmessage = function(event) {
        var tap = figures.audioTap;
        tap.frames += event.data.frames;
        tap.loudFrames += event.data.loudFrames;
        tap.peak = Math.max(tap.peak, event.data.peak);
      };
      waiting.forEach(function(message) { node.port.postMessage(message); });
      waiting = [];
    }).catch(function(error) {
      console.warn('Tonquirl: no audio worklet, sound is off:', error);
      context = null;
    });
    // Browsers start audio only after the user has done something.
    var resume = function() {
      if (context && context.state !== 'running') context.resume();
    };
    document.addEventListener('mousedown', resume, true);
    document.addEventListener('keydown', resume, true);
  }

  function post(message) {
    if (node) node.port.postMessage(message);
    else waiting.push(message);
  }

  return {
    available: function() { return context !== null; },
    lead: function() { return context ? queuedUntil - context.currentTime : 0; },
    queue: function(samples, count, rate) {
      if (!context) return;
      var copy = HEAPU8.slice(samples, samples + count);
      post({ samples: copy, rate: rate });
      queuedUntil = Math.max(queuedUntil, context.currentTime) + count / rate;
    },
    drop: function() {
      waiting = [];
      post({ drop: true });
      queuedUntil = 0;
    },
  };
})(tonquirlPage.figures);
