// The page around the program (emscripten's pre-js, run before main): the
// canvas and its scaling, the pointer, the mouse and keys, and the figures
// the tests read. Audio is in page_audio.js, files in page_files.js.
var tonquirlPage = (function() {
  var WIDTH = 640;
  var HEIGHT = 480;
  var canvas = document.getElementById('picture');
  var pointerLayer = document.getElementById('pointer');
  var stage = document.getElementById('stage');
  var drawing = canvas.getContext('2d', { alpha: false });
  var scale = 1;  // CSS pixels per picture pixel

  // Figures the tests and the benchmark read (window.tonquirlWeb).
  var figures = {
    firstPictureMs: null,
    polls: 0,
    lastBusyMs: 0,
    busyMs: [],
    downloads: [],
    ended: null,
    audioTap: { frames: 0, loudFrames: 0, peak: 0 },
  };

  // ---- picture and pointer

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var room = stage.getBoundingClientRect();
    var whole = Math.max(1, Math.floor(Math.min(room.width * ratio / WIDTH, room.height * ratio / HEIGHT)));
    scale = whole / ratio;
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
    if (figures.firstPictureMs === null) figures.firstPictureMs = performance.now();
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
  // (platform/input.h): Escape is 1, ..., F1 is 8, ArrowLeft 9,
  // ArrowRight 10, then the letters.
  var NAMED_KEYS = ['Escape', 'Enter', ' ', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'F1', 'ArrowLeft',
                    'ArrowRight'];
  var FIRST_LETTER = NAMED_KEYS.length + 1;
  var keyQueue = [];

  function keyCodeOf(event) {
    var named = NAMED_KEYS.indexOf(event.key);
    if (named >= 0) return named + 1;
    if (/^Key[A-Z]$/.test(event.code)) return FIRST_LETTER + event.code.charCodeAt(3) - 65;
    return 0;
  }

  // Only moving through a list gains from a held key; a held Space or
  // Ctrl+Z would start and stop or undo step after step.
  function repeats(key) { return (key >= 4 && key <= 7) || key === 9 || key === 10; }

  window.addEventListener('keydown', function(event) {
    if (event.target && event.target.tagName === 'INPUT') return;
    keyPressed = true;
    var key = keyCodeOf(event);
    if (!key) return;
    // The browser's own Ctrl+S, Ctrl+O, F1, Space (scrolling) and so on
    // would act beside the program's.
    event.preventDefault();
    if (event.repeat && !repeats(key)) return;
    var modifiers = (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                    (event.metaKey ? 8 : 0);
    if (keyQueue.length < 64) keyQueue.push(key | (modifiers << 8));
  });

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
    polled: polled,
    figures: figures,
  };
})();
