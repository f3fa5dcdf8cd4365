// The page around the program (run before main as emscripten's pre-js): the
// canvas and its scaling, the mouse and keys, audio through an AudioWorklet,
// the start folder kept in the browser, files dropped or picked into it, and
// saved files handed to the user as downloads.
var tonquirlPage = (function() {
  var WIDTH = 640;
  var HEIGHT = 480;
  var START_FOLDER = '/home/web/Tonquirl';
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
  window.addEventListener('keydown', function(event) {
    if (event.target && event.target.tagName === 'INPUT') return;
    keyPressed = true;
  });

  function takeKey() {
    var pressed = keyPressed;
    keyPressed = false;
    return pressed;
  }

  function polled(busy) {
    figures.polls += 1;
    figures.lastBusyMs = busy;
    if (busy >= 1) figures.busyMs.push(busy);
  }

  // ---- audio

  var audio = (function() {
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
  })();

  // ---- files

  // The program's own files: work files, clip buffers, the lock, the
  // scratch file of a save. They are never kept, offered or overwritten.
  function isWorkFile(name) {
    return /\.tmp$/i.test(name) || /\.lck$/i.test(name) || /\$\$\$$/.test(name) || name.charAt(0) === '.';
  }

  var persisting = false;
  var persistAgain = false;
  function persist() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function(error) {
      if (error) console.warn('Tonquirl: the start folder could not be kept:', error);
      persisting = false;
      if (persistAgain) {
        persistAgain = false;
        persist();
      }
    });
  }

  function listFiles() {
    var list = document.getElementById('files');
    if (!list) return;
    list.textContent = '';
    var names = [];
    try {
      names = FS.readdir(START_FOLDER).filter(function(name) {
        return name !== '.' && name !== '..' && !isWorkFile(name);
      });
    } catch (error) {
      return;
    }
    names.sort().forEach(function(name) {
      var item = document.createElement('li');
      item.textContent = name + ' (' + FS.stat(START_FOLDER + '/' + name).size + ' bytes)';
      list.appendChild(item);
    });
  }

  function addFiles(files) {
    var pending = Array.prototype.map.call(files, function(file) {
      if (isWorkFile(file.name) || file.name.indexOf('/') >= 0) {
        console.warn('Tonquirl: not taken, the editor uses this name itself:', file.name);
        return Promise.resolve();
      }
      return file.arrayBuffer().then(function(contents) {
        FS.writeFile(START_FOLDER + '/' + file.name, new Uint8Array(contents));
      });
    });
    return Promise.all(pending).then(function() {
      persist();
      listFiles();
    });
  }

  function offerDownload(path) {
    var name = PATH.basename(path);
    if (isWorkFile(name)) return;
    var blob = new Blob([FS.readFile(path)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    figures.downloads.push(name);
    persist();
    listFiles();
  }

  var picker = document.getElementById('picker');
  if (picker) {
    picker.addEventListener('change', function() {
      addFiles(picker.files).then(function() { picker.value = ''; });
    });
  }
  document.addEventListener('dragover', function(event) { event.preventDefault(); });
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) addFiles(event.dataTransfer.files);
  });

  // Before main: the start folder, kept in IndexedDB, becomes the current
  // folder; saves are caught where they take their name (a rename).
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    FS.mkdirTree(START_FOLDER);
    FS.mount(IDBFS, {}, START_FOLDER);
    FS.chdir(START_FOLDER);
    var localSet = IDBFS.getLocalSet;
    IDBFS.getLocalSet = function(mount, callback) {
      localSet(mount, function(error, set) {
        if (set) {
          Object.keys(set.entries).forEach(function(path) {
            if (isWorkFile(PATH.basename(path))) delete set.entries[path];
          });
        }
        callback(error, set);
      });
    };
    // Past 1 MB the memory file system grows a file by an eighth at a time,
    // copying all of it every time: a 16 MB scratch file written in 40 KB
    // pieces was copied some twenty times over. Doubling copies it about
    // once, whoever writes it, and the program need not know the final size.
    var expand = MEMFS.expandFileStorage;
    MEMFS.expandFileStorage = function(node, needed) {
      var capacity = node.contents ? node.contents.length : 0;
      if (capacity < needed) expand(node, Math.max(needed, capacity * 2));
    };
    var rename = FS.rename;
    FS.rename = function(from, to) {
      rename(from, to);
      offerDownload(to);
    };
    addRunDependency('start-folder');
    FS.syncfs(true, function(error) {
      if (error) console.warn('Tonquirl: the start folder could not be read back:', error);
      listFiles();
      removeRunDependency('start-folder');
    });
  });
  Module.onExit = function(code) {
    figures.ended = code;
    document.body.classList.add('ended');
  };

  fit();
  window.addEventListener('resize', fit);

  window.tonquirlWeb = {
    figures: figures,
    startFolder: START_FOLDER,
    mouseQueueLength: function() { return mouseQueue.length; },
  };

  return {
    draw: draw,
    pointerShape: pointerShape,
    pointer: pointer,
    takeMouse: takeMouse,
    takeKey: takeKey,
    polled: polled,
    audio: audio,
  };
})();
