// The page around the program (emscripten's pre-js, run before main): the
// canvas and its scaling, the pointer, the mouse, wheel and keys, and the figures
// the tests read. Audio is in page_audio.js, files in page_files.js.
var tonquirlPage = (function() {
  var WIDTH = 640;
  var HEIGHT = 480;
  var canvas = document.getElementById('picture');
  var pointerLayer = document.getElementById('pointer');
  var drawing = canvas.getContext('2d', { alpha: false });
  var scale = 1;  // CSS pixels per picture pixel

  // Figures the tests and the benchmark read (window.tonquirlWeb).
  var figures = {
    firstPictureMs: null,
    polls: 0,
    lastBusyMs: 0,
    busyMs: [],
    downloads: [],
    writtenBack: [],
    ended: null,
    audioTap: { frames: 0, loudFrames: 0, peak: 0 },
  };

  // ---- picture and pointer

  var side = document.getElementById('side');
  var sideWidth = 0;  // the panel's width beside the picture

  function wholeScale(width, height, ratio) {
    return Math.floor(Math.min(width * ratio / WIDTH, height * ratio / HEIGHT));
  }

  // The panel stays beside the picture while the picture fits there at a
  // whole scale; else it goes below, and the page scrolls to it. The
  // picture takes the largest whole scale of device pixels that fits; on a
  // window too small even for one, it shrinks to fit, so it is never covered.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    if (side && !document.body.classList.contains('stacked')) sideWidth = side.getBoundingClientRect().width;
    var width = document.documentElement.clientWidth;
    var height = window.innerHeight;
    var beside = wholeScale(width - sideWidth, height, ratio) >= 1;
    document.body.classList.toggle('stacked', !beside);
    var roomWidth = beside ? width - sideWidth : width;
    var whole = wholeScale(roomWidth, height, ratio);
    scale = whole >= 1 ? whole / ratio : Math.min(roomWidth / WIDTH, height / HEIGHT);
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    pointerLayer.style.width = pointerLayer.width * scale + 'px';
    pointerLayer.style.height = pointerLayer.height * scale + 'px';
    pointer(shownPointer.shown, shownPointer.x, shownPointer.y);
  }

  // The program hands over its pointer once, as RGBA pixels.
  function pointerShape(rgba, width, height) {
    pointerLayer.width = width;
    pointerLayer.height = height;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    pointerLayer.getContext('2d').putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
    fit();
  }

  function draw(rgba) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, WIDTH * HEIGHT * 4);
    drawing.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    if (figures.firstPictureMs === null) {
      figures.firstPictureMs = performance.now();
      setTimeout(keepSite, 0);
    }
  }

  var shownPointer = { shown: false, x: 0, y: 0 };
  function pointer(shown, x, y) {
    shownPointer = { shown: shown, x: x, y: y };
    pointerLayer.style.display = shown ? 'block' : 'none';
    pointerLayer.style.transform = 'translate(' + x * scale + 'px,' + y * scale + 'px)';
  }

  // ---- mouse and keys

  var mouse = { x: 0, y: 0, buttons: 0 };
  var mouseQueue = [];  // {x, y, buttons, move}
  var keyPressed = false;

  function buttonBit(event) {
    return event.button === 0 ? 1 : event.button === 2 ? 2 : 0;
  }

  // The picture pixel under the event, or null outside the picture.
  function pictureAt(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * WIDTH / box.width);
    var y = Math.floor((event.clientY - box.top) * HEIGHT / box.height);
    return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT ? { x: x, y: y } : null;
  }

  function queueMouse(move) {
    var last = mouseQueue[mouseQueue.length - 1];
    if (move && last && last.move) {
      last.x = mouse.x;
      last.y = mouse.y;
      return;
    }
    mouseQueue.push({ x: mouse.x, y: mouse.y, buttons: mouse.buttons, move: move });
  }

  function takeMouse() {
    var change = mouseQueue.shift();
    if (!change) return -1;
    return change.x | (change.y << 10) | (change.buttons << 19) | (change.move ? 1 << 21 : 0);
  }

  // Presses count only on the picture; moves and releases are followed
  // everywhere, so that a drag ending outside still lets go, and a drag
  // that leaves the picture stays at its last position inside.
  canvas.addEventListener('mousedown', function(event) {
    var bit = buttonBit(event);
    var at = pictureAt(event);
    event.preventDefault();
    if (!bit || !at) return;
    mouse.x = at.x;
    mouse.y = at.y;
    mouse.buttons |= bit;
    queueMouse(false);
  });
  window.addEventListener('mousemove', function(event) {
    var at = pictureAt(event);
    if (!at || (at.x === mouse.x && at.y === mouse.y)) return;
    mouse.x = at.x;
    mouse.y = at.y;
    queueMouse(true);
  });
  window.addEventListener('mouseup', function(event) {
    var bit = buttonBit(event);
    if (!(mouse.buttons & bit)) return;
    var at = pictureAt(event);
    if (at) {
      mouse.x = at.x;
      mouse.y = at.y;
    }
    mouse.buttons &= ~bit;
    queueMouse(false);
  });
  // A button held while the page loses the focus would never be released.
  window.addEventListener('blur', function() {
    if (!mouse.buttons) return;
    mouse.buttons = 0;
    queueMouse(false);
  });
  canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  // The keys the program tells apart, numbered as its KeyCode
  // (platform/input.h): Escape is 1, ..., Minus is 14, then the letters.
  var NAMED_KEYS = ['Escape', 'Enter', ' ', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'F1',
                    'ArrowLeft', 'ArrowRight', 'Home', 'End', '+', '-'];
  var FIRST_LETTER = NAMED_KEYS.length + 1;
  var keyQueue = [];

  function keyCodeOf(event) {
    // The '=' of a US layout shares its key with plus (elsewhere '=' may
    // be a shifted digit, which is no plus).
    var plusKey = event.key === '=' && event.code === 'Equal';
    var named = NAMED_KEYS.indexOf(plusKey ? '+' : event.key);
    if (named >= 0) return named + 1;
    if (/^Key[A-Z]$/.test(event.code)) return FIRST_LETTER + event.code.charCodeAt(3) - 65;
    return 0;
  }

  // Only moving through a list or a marker along the wave gains from a
  // held key; a held Space or Ctrl+Z would start and stop or undo step
  // after step.
  function repeats(key) {
    var name = NAMED_KEYS[key - 1];
    return name === 'ArrowUp' || name === 'ArrowDown' || name === 'PageUp' || name === 'PageDown' ||
           name === 'ArrowLeft' || name === 'ArrowRight';
  }

  function modifiersOf(event) {
    return (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
  }

  window.addEventListener('keydown', function(event) {
    if (event.target && event.target.tagName === 'INPUT') return;
    keyPressed = true;
    var key = keyCodeOf(event);
    if (!key) return;
    // Ctrl with plus or minus is the browser's own zoom, which the program has no use for.
    var zoomKey = NAMED_KEYS[key - 1] === '+' || NAMED_KEYS[key - 1] === '-';
    if ((event.ctrlKey || event.metaKey) && zoomKey) return;
    // The browser's own Ctrl+S, Ctrl+O, F1, Space (scrolling) and so on
    // would act beside the program's.
    event.preventDefault();
    if (event.repeat && !repeats(key)) return;
    if (keyQueue.length < 64) keyQueue.push(key | (modifiersOf(event) << 8));
  });

  // The wheel over the picture, in notches: a mouse wheel's click (an event
  // in lines or pages, or of half a notch's pixels or more) is at least
  // one, a touchpad's small movements add up to one per NOTCH_PIXELS.
  var NOTCH_PIXELS = 100;
  var MOST_NOTCHES = 63;  // what the packed figure holds
  var wheelQueue = [];
  var wheelRest = { x: 0, y: 0 };

  function notchesOf(delta, mode, axis) {
    if (mode !== 0 || Math.abs(delta) >= NOTCH_PIXELS / 2) {
      wheelRest[axis] = 0;
      var whole = Math.max(1, Math.round(Math.abs(mode === 0 ? delta / NOTCH_PIXELS : delta / 3)));
      return Math.sign(delta) * Math.min(whole, MOST_NOTCHES);
    }
    if (Math.sign(delta) !== Math.sign(wheelRest[axis])) wheelRest[axis] = 0;
    wheelRest[axis] += delta;
    var notches = Math.trunc(wheelRest[axis] / NOTCH_PIXELS);
    wheelRest[axis] -= notches * NOTCH_PIXELS;
    return notches;
  }

  // The page's figures count down and right as positive; the program counts
  // a plain wheel away from the user (up) as positive, a sideways one to
  // the right.
  canvas.addEventListener('wheel', function(event) {
    var at = pictureAt(event);
    // Ctrl with the wheel (and a touchpad's pinch) is the browser's own zoom.
    if (!at || event.ctrlKey) return;
    event.preventDefault();
    var turns = [[-notchesOf(event.deltaY, event.deltaMode, 'y'), 0],
                 [notchesOf(event.deltaX, event.deltaMode, 'x'), 1]];
    turns.forEach(function(turn) {
      if (turn[0] === 0 || wheelQueue.length >= 64) return;
      wheelQueue.push(at.x | (at.y << 10) | (turn[1] << 19) | (modifiersOf(event) << 20) |
                      ((turn[0] + 64) << 24));
    });
  }, { passive: false });

  function takeWheel() { return wheelQueue.length ? wheelQueue.shift() : -1; }

  function takeKey() {
    var pressed = keyPressed;
    keyPressed = false;
    return pressed;
  }

  function takeStroke() { return keyQueue.length ? keyQueue.shift() : -1; }

  function polled(busy) {
    figures.polls += 1;
    figures.lastBusyMs = busy;
    if (busy >= 1) figures.busyMs.push(busy);
  }

  Module.onExit = function(code) {
    figures.ended = code;
    document.body.classList.add('ended');
  };

  fit();
  window.addEventListener('resize', fit);

  // The service worker keeps the site for starts without a network; with
  // the manifest it makes the page installable as an app. It starts after
  // the first picture: its copy of the site would compete with the page's
  // own loading.
  function keepSite() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').catch(function(error) {
      console.warn('Tonquirl: the site is not kept for offline use:', error);
    });
  }

  window.tonquirlWeb = {
    figures: figures,
    mouseQueueLength: function() { return mouseQueue.length; },
  };

  return {
    draw: draw,
    pointerShape: pointerShape,
    pointer: pointer,
    takeMouse: takeMouse,
    takeKey: takeKey,
    takeStroke: takeStroke,
    takeWheel: takeWheel,
    polled: polled,
    figures: figures,
  };
})();
