// Runs inside the program's module before it starts: the game's config and data folders
// (settings, games won, achievements, screenshots) are kept in the browser's IndexedDB, read
// back before the program starts and written out each time the game saves a file there.
(function () {
  var home = '/home/web_user'; // the program's $HOME in the browser
  var folders = [home + '/.config/termfield', home + '/.local/share/termfield'];

  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    folders.forEach(function (dir) {
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    });
    addRunDependency('termfield-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('termfield: the browser storage could not be read (' + err + '); the game starts with default settings');
      removeRunDependency('termfield-storage');
    });
  });

  // One write-out at a time; saves that come meanwhile are written by one more pass after it.
  var writing = false;
  var again = false;
  Module.termfieldStored = 0; // passes finished, for pages and tests that wait on them
  Module.termfieldPersist = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('termfield: the browser storage could not be written (' + err + ')');
      Module.termfieldStored++;
      if (again) {
        again = false;
        Module.termfieldPersist();
      }
    });
  };
})();
