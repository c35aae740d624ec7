// Runs inside the game's module, before the game starts: the data folder lives in the
// browser's storage (IndexedDB), loaded before the first frame and written back whole,
// in one storage transaction, after every save; a script handed to the page becomes a
// file the game reads with --script.
Module.touchlineShown = 0;
Module.preRun = [].concat(Module.preRun || [], function () {
  ENV.TOUCHLINE_DATA_DIR = "/save";
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  if (Module.touchlineScript !== undefined) {
    FS.mkdir("/run");
    FS.writeFile("/run/script.txt", Module.touchlineScript);
  }
  addRunDependency("touchline-save");
  FS.syncfs(true, function (error) {
    Module.touchlineStorage = error ? String(error) : "";
    removeRunDependency("touchline-save");
  });
});

// One copy to storage at a time; saves made meanwhile are taken by one more copy after it.
(function () {
  let copying = false;
  let again = false;
  let waiting = [];
  let kept = true;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (error) {
      copying = false;
      kept = !error;
      Module._touchline_folder_kept(kept ? 1 : 0);
      if (again) return copy();
      const done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(kept); });
    });
  }
  Module.touchlineKeepFolder = function () {
    if (copying) again = true;
    else copy();
  };
  // Resolves once every save made so far is in storage (true) or was refused (false).
  Module.touchlineFolderKept = function () {
    return new Promise(function (resolve) {
      if (!copying) return resolve(kept);
      waiting.push(resolve);
    });
  };
})();

Module.touchlineExited = function (code) {
  Module.touchlineFolderKept().then(function () {
    if (Module.onTouchlineExit) Module.onTouchlineExit(code);
  });
};
