// Runs inside the game's module, before the game starts.
//
// The data folder (/save, in memory while the game runs) lives in the browser's storage:
// one IndexedDB record holds every file of it. The record is read before the game starts
// and written whole after every save, in one storage transaction: the stored folder is
// always the folder as it stood between two frames, after a completed save, whatever moment
// the tab or the browser is closed. A script handed to the page becomes a file the game
// reads with --script.
Module.touchlineShown = 0;

(function () {
  const FOLDER = "/save";
  const DATABASE = "touchline";
  const STORE = "folders";
  let database = null;  // a promise of the open database; it fails when storage is refused

  function open() {
    return new Promise(function (resolve, reject) {
      let request;
      try {
        request = indexedDB.open(DATABASE, 1);
      } catch (error) {
        return reject(error);
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(STORE); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  // Every file of the folder, as it stands now.
  function snapshot() {
    const files = {};
    for (const name of FS.readdir(FOLDER)) {
      const path = FOLDER + "/" + name;
      if (name !== "." && name !== ".." && FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
    }
    return files;
  }

  function load(db) {
    return new Promise(function (resolve, reject) {
      const request = db.transaction(STORE, "readonly").objectStore(STORE).get(FOLDER);
      request.onsuccess = function () {
        const files = request.result || {};
        for (const name of Object.keys(files)) FS.writeFile(FOLDER + "/" + name, files[name]);
        resolve();
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  function store(db, files) {
    return new Promise(function (resolve, reject) {
      const transaction = db.transaction(STORE, "readwrite");
      transaction.objectStore(STORE).put(files, FOLDER);
      transaction.oncomplete = function () { resolve(); };
      transaction.onabort = function () { reject(transaction.error); };
    });
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    ENV.TOUCHLINE_DATA_DIR = FOLDER;
    FS.mkdir(FOLDER);
    if (Module.touchlineScript !== undefined) {
      FS.mkdir("/run");
      FS.writeFile("/run/script.txt", Module.touchlineScript);
    }
    addRunDependency("touchline-folder");
    database = typeof indexedDB === "undefined" || !indexedDB ? Promise.reject(new Error("no IndexedDB")) : open();
    database.then(load).catch(function (error) {
      // The game plays on with an empty folder; its saves say they cannot be kept.
      Module.touchlineStorageRefused = true;
      console.warn("Touchline's saves cannot be kept in this browser: " + error);
    }).then(function () { removeRunDependency("touchline-folder"); });
  });

  // Writes of the folder, one at a time, the newest last; touchlineFolderKept() resolves
  // once every save made so far is stored (true) or was refused (false).
  let writing = Promise.resolve(true);
  Module.touchlineKeepFolder = function () {
    const files = snapshot();
    writing = writing.then(function () {
      return database.then(function (db) { return store(db, files); })
        .then(function () { return true; }, function () { return false; })
        .then(function (kept) {
          Module._touchline_folder_kept(kept ? 1 : 0);
          return kept;
        });
    });
  };
  Module.touchlineFolderKept = function () { return writing; };
})();

Module.touchlineExited = function (code) {
  Module.touchlineFolderKept().then(function () {
    if (Module.onTouchlineExit) Module.onTouchlineExit(code);
  });
};
