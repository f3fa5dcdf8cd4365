// Files of the page (pre-js after page.js): the start folder, kept in the
// browser's IndexedDB and made the current folder before main; files
// dropped on the page or picked into it (one dropped on the picture is
// also loaded, as a drop on the desktop window is); a saved file handed to
// the user as a download.
tonquirlPage.files = (function(figures) {
  var START_FOLDER = '/home/web/Tonquirl';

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

  // What the program takes on its polls: the paths of files dropped on the
  // picture, and whether files came into the start folder since it last asked.
  var droppedPaths = [];
  var folderChanged = false;
  // Files opened from the user's disk (the File System Access API), by
  // their path in the start folder: a save to that path goes back there.
  var handles = {};

  // Writes the files into the start folder; answers their paths.
  function addFiles(files) {
    var pending = Array.prototype.map.call(files, function(file) {
      if (isWorkFile(file.name) || file.name.indexOf('/') >= 0) {
        console.warn('Tonquirl: not taken, the editor uses this name itself:', file.name);
        return Promise.resolve(null);
      }
      return file.arrayBuffer().then(function(contents) {
        var path = START_FOLDER + '/' + file.name;
        FS.writeFile(path, new Uint8Array(contents));
        delete handles[path];
        return path;
      });
    });
    return Promise.all(pending).then(function(paths) {
      folderChanged = true;
      persist();
      listFiles();
      return paths.filter(function(path) { return path !== null; });
    });
  }

  function onPicture(event) {
    var box = document.getElementById('picture').getBoundingClientRect();
    return event.clientX >= box.left && event.clientX < box.right &&
           event.clientY >= box.top && event.clientY < box.bottom;
  }

  function writeBack(handle, bytes, name) {
    handle.createWritable().then(function(writable) {
      return writable.write(bytes).then(function() { return writable.close(); });
    }).then(function() {
      figures.writtenBack.push(name);
    }, function(error) {
      console.warn('Tonquirl: could not write back to the opened file, downloading it instead:', error);
      download(bytes, name);
    });
  }

  function offerDownload(path) {
    var name = PATH.basename(path);
    if (isWorkFile(name)) return;
    var bytes = FS.readFile(path);
    if (handles[path]) {
      writeBack(handles[path], bytes, name);
    } else {
      download(bytes, name);
    }
    persist();
    listFiles();
  }

  function download(bytes, name) {
    var blob = new Blob([bytes], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    figures.downloads.push(name);
  }

  var picker = document.getElementById('picker');
  if (picker) {
    picker.addEventListener('change', function() {
      addFiles(picker.files).then(function() { picker.value = ''; });
    });
  }
  // "Datei öffnen…": where the browser lets the page open a file of the
  // user's disk and write it again, the file is loaded as a drop on the
  // picture is, and Speichern writes back to it; elsewhere the button stays
  // hidden and saves are downloads.
  var openButton = document.getElementById('open');
  if (openButton && window.showOpenFilePicker) {
    document.getElementById('open-row').hidden = false;
    openButton.addEventListener('click', function() {
      window.showOpenFilePicker().then(function(picked) {
        var handle = picked[0];
        return handle.getFile().then(function(file) { return addFiles([file]); }).then(function(paths) {
          paths.forEach(function(path) {
            handles[path] = handle;
            droppedPaths.push(path);
          });
        });
      }).catch(function(error) {
        if (error.name !== 'AbortError') console.warn('Tonquirl: the file could not be opened:', error);
      });
    });
  }
  document.addEventListener('dragover', function(event) { event.preventDefault(); });
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    if (!event.dataTransfer || !event.dataTransfer.files.length) return;
    var load = onPicture(event);
    addFiles(event.dataTransfer.files).then(function(paths) {
      if (load) droppedPaths.push.apply(droppedPaths, paths);
    });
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
  return {
    takeDrop: function() { return droppedPaths.length ? droppedPaths.shift() : null; },
    takeFolderChange: function() {
      var changed = folderChanged;
      folderChanged = false;
      return changed;
    },
  };
})(tonquirlPage.figures);
