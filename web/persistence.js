// Runs before the game's main: keeps SDL's per-user folder (/libsdl, where
// the save file and settings live) in IndexedDB. The folder is read back
// before main starts, and Module.persistFiles (called by the engine after each
// durable write) copies it out again. At most one copy runs at a time; a
// write during a copy asks for one more afterwards.
// A browser that keeps no data for the page (storage switched off, a private
// window, a full disk) is said to the player once: the game goes on, but its
// progress will not outlive the page.
var storageRefusalSaid = false;
function sayStorageRefused(error) {
  console.warn('The browser keeps no data for this page: ' + error);
  if (storageRefusalSaid) return;
  storageRefusalSaid = true;
  if (Module.onStorageRefused) Module.onStorageRefused(error);
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('clutchbound-data-folder');
  FS.syncfs(true, function (error) {
    if (error) sayStorageRefused('could not read the saved data back from IndexedDB: ' + error);
    removeRunDependency('clutchbound-data-folder');
  });
});

(function () {
  var copying = false;
  var again = false;
  var waiting = [];
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) sayStorageRefused('could not keep the data folder in IndexedDB: ' + error);
      copying = false;
      if (again) {
        copy();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(!error); });
    });
  }
  Module.persistFiles = function () {
    if (copying) again = true;
    else copy();
  };
  // Resolves once every write so far is in IndexedDB (for tests and page unload).
  Module.filesPersisted = function () {
    if (!copying) return Promise.resolve(true);
    return new Promise(function (resolve) { waiting.push(resolve); });
  };
})();
