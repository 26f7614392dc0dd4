// The page side of the browser adapters: the data directory on IndexedDB.
mergeInto(LibraryManager.library, {
  // Mounts IDBFS at the directory, reads it in, then calls tronivex_data_ready.
  // Writes back are one at a time: a request during a write runs once after it.
  tronivex_mount_data__deps: ['$FS', '$IDBFS'],
  tronivex_mount_data: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var journalKey = 'tronivex-unsaved:' + dir;
    // Files changed at or after `cleanSince` (ms) may not be in IndexedDB yet.
    var sync = { running: false, again: false, writes: 0, lastError: null, cleanSince: Date.now(), clearJournal: false };
    Module.tronivexSync = sync;
    sync.run = function() {
      if (sync.running) { sync.again = true; return; }
      sync.running = true;
      var started = Date.now();
      var clearJournal = sync.clearJournal;
      FS.syncfs(false, function(err) {
        sync.running = false;
        sync.writes++;
        sync.lastError = err ? String(err) : null;
        if (err) {
          console.warn('tronivex: writing the data directory back failed: ' + err);
        } else {
          sync.cleanSince = started;
          if (clearJournal) {
            sync.clearJournal = false;
            try { localStorage.removeItem(journalKey); } catch (e) {}
          }
        }
        if (sync.again) { sync.again = false; sync.run(); }
      });
    };
    sync.idle = function() { return !sync.running && !sync.again; };

    // An ending page cannot wait for IndexedDB: what changed since the last write
    // back is kept in localStorage (synchronous) and put back on the next start,
    // where it is newer than what IndexedDB has.
    sync.journal = function() {
      var changed = {}, count = 0;
      var walk = function(path) {
        FS.readdir(path).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var full = path + '/' + name, st = FS.stat(full);
          if (FS.isDir(st.mode)) { walk(full); return; }
          var mtime = st.mtime.getTime();
          if (mtime < sync.cleanSince) return;
          changed[full] = { mtime: mtime, text: FS.readFile(full, { encoding: 'utf8' }) };
          count++;
        });
      };
      try {
        walk(dir);
        if (count) localStorage.setItem(journalKey, JSON.stringify(changed));
      } catch (e) {
        console.warn('tronivex: could not keep the unsaved changes: ' + e);
      }
    };
    var restore = function() {
      var changed = null;
      try { changed = JSON.parse(localStorage.getItem(journalKey) || 'null'); } catch (e) {}
      if (!changed) return;
      Object.keys(changed).forEach(function(path) {
        if (path.indexOf(dir + '/') !== 0) return;
        var entry = changed[path], have = null;
        try { have = FS.stat(path).mtime.getTime(); } catch (e) {}
        if (have !== null && have >= entry.mtime) return;  // another tab wrote it later
        var parts = path.slice(dir.length + 1).split('/'), at = dir;
        for (var i = 0; i + 1 < parts.length; ++i) {
          at += '/' + parts[i];
          try { FS.mkdir(at); } catch (e) {}
        }
        FS.writeFile(path, entry.text);
        FS.utime(path, entry.mtime, entry.mtime);
      });
      sync.clearJournal = true;
      sync.run();
    };

    var ready = function() { Module.ccall('tronivex_data_ready', null, [], []); };
    var path = '';
    dir.split('/').filter(function(p) { return p.length > 0; }).forEach(function(p) {
      path += '/' + p;
      try { FS.mkdir(path); } catch (e) { /* already there */ }
    });
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.warn('tronivex: no IndexedDB, projects last only while the page is open: ' + e);
      sync.run = function() {};
      sync.journal = function() {};
      ready();
      return;
    }
    FS.syncfs(true, function(err) {
      if (err) console.warn('tronivex: reading the data directory failed: ' + err);
      sync.cleanSince = Date.now();
      try { restore(); } catch (e) { console.warn('tronivex: could not put back unsaved changes: ' + e); }
      ready();
    });
    // A hidden tab may never come back (phones end them): write what is there.
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') sync.run();
    });
  },

  tronivex_request_sync: function() {
    if (Module.tronivexSync) Module.tronivexSync.run();
  },

  // The page is ending: keep what IndexedDB may not get in time.
  tronivex_keep_unsaved: function() {
    if (Module.tronivexSync) Module.tronivexSync.journal();
  },
});
