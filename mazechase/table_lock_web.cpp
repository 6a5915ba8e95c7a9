// The table's lock in the browser: the tabs of the site share one score file
// in the browser's storage (IndexedDB, where the page keeps the folder's files
// as emscripten's IDBFS does). A store holds the site's lock (the Web Locks
// API) from reading the stored table again until the new one is stored, so
// tabs whose games end one after another keep each other's scores. A damaged
// stored entry is replaced by a whole one at once: left there, it would stop
// every later flush of the folder.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cerrno>

#include "table_lock.hpp"

namespace {

// Puts the page's side of the lock on Module.storedTable, once.
EM_JS(void, web_stored_table_setup, (), {
  if (Module.storedTable) return;
  function finished(request) {
    return new Promise(function(resolve, reject) {
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function(e) {
        e.preventDefault();
        reject(request.error);
      };
    });
  }
  function committed(transaction) {
    return new Promise(function(resolve, reject) {
      transaction.oncomplete = function() { resolve(); };
      transaction.onabort = transaction.onerror = function(e) {
        if (e && e.preventDefault) e.preventDefault();
        reject(transaction.error);
      };
    });
  }
  function whole(entry) {
    if (entry === null || typeof entry !== "object" || !(entry.timestamp instanceof Date)) return false;
    if (isNaN(entry.timestamp.getTime()) || typeof entry.mode !== "number") return false;
    if (FS.isDir(entry.mode)) return true;
    return FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents);
  }
  function bytesOf(entry) {
    var contents = entry !== null && typeof entry === "object" ? entry.contents : null;
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    if (Array.isArray(contents) && contents.every(function(b) { return b === (b & 255); })) {
      return Uint8Array.from(contents);
    }
    return new Uint8Array(0);
  }
  function database(path) {
    return new Promise(function(resolve) {
      var mount = null;
      try {
        mount = FS.lookupPath(path, {parent: true}).node.mount;
      } catch (e) {
      }
      if (!mount || mount.type !== IDBFS) return resolve(null);
      IDBFS.getDB(mount.mountpoint, function(error, db) { resolve(error ? null : db); });
    });
  }
  var table = {
    release: null,
    // Every stored entry of the folder looked at, damaged ones replaced by
    // whole ones (of the bytes they hold, if any), then the file at path
    // brought up to what is stored. Resolves to whether its entry was damaged.
    refresh: async function(path) {
      var db = await database(path);
      if (!db) return false;
      var reading = db.transaction([IDBFS.DB_STORE_NAME], "readonly").objectStore(IDBFS.DB_STORE_NAME);
      var listed = Promise.all([finished(reading.getAllKeys()), finished(reading.getAll())]);
      var found = await listed;
      var keys = found[0];
      var values = found[1];
      var mine = null;
      var pathDamaged = false;
      var repairs = [];
      keys.forEach(function(key, i) {
        var entry = values[i];
        if (!whole(entry)) {
          entry = {timestamp: new Date(), mode: 33188, contents: bytesOf(entry)};
          repairs.push([key, entry]);
          if (key === path) pathDamaged = true;
        }
        if (key === path) mine = entry;
      });
      if (repairs.length > 0) {
        var writing = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        var store = writing.objectStore(IDBFS.DB_STORE_NAME);
        repairs.forEach(function(repair) { store.put(repair[1], repair[0]); });
        await committed(writing);
      }
      if (mine && FS.isFile(mine.mode)) {
        var stored = bytesOf(mine);
        var local = null;
        try {
          local = FS.readFile(path);
        } catch (e) {
        }
        var same = local !== null && local.length === stored.length &&
                   local.every(function(b, i) { return b === stored[i]; });
        if (!same) FS.writeFile(path, stored);
        // Its time as stored, so that the folder's next flush sees it unchanged.
        FS.utime(path, mine.timestamp.getTime(), mine.timestamp.getTime());
      }
      return pathDamaged;
    },
    // Resolves to 0 once the lock is held and the file read again, 1 when
    // another tab kept it longer than waitMillis; 2 is added for a damaged entry.
    lock: function(path, waitMillis) {
      return new Promise(function(resolve) {
        function refreshed() {
          table.refresh(path).then(function(damaged) { resolve(damaged ? 2 : 0); },
                                   function() { resolve(0); });
        }
        if (!navigator.locks) return refreshed();
        // Asked for again and again rather than waited for under a timer, which
        // a page on a virtual clock would run out at once.
        var since = Date.now();
        function attempt() {
          navigator.locks.request("mazechase " + path, {ifAvailable: true}, function(lock) {
            if (!lock) {
              if (Date.now() - since >= waitMillis) resolve(1);
              else setTimeout(attempt, 20);
              return undefined;
            }
            return new Promise(function(release) {
              table.release = release;
              refreshed();
            });
          });
        }
        attempt();
      });
    },
    unlock: function() {
      var release = table.release;
      table.release = null;
      if (release) release();
    }
  };
  Module.storedTable = table;
});

EM_ASYNC_JS(int, web_table_lock, (const char* path, int waitMillis), {
  return await Module.storedTable.lock(UTF8ToString(path), waitMillis);
});

EM_JS(void, web_table_unlock, (), { Module.storedTable.unlock(); });

EM_JS(void, web_open_file_path, (int fd, char* into, int size), {
  var stream = FS.getStream(fd);
  stringToUTF8(stream ? stream.path : "", into, size);
});

constexpr int timedOut = 1;
constexpr int entryDamaged = 2;

}  // namespace

namespace mazechase {

TableLock::TableLock(int fd, Mode mode, std::chrono::milliseconds wait) : fd_(fd) {
  // A reading in the browser is whole anyway: the page runs one thing at a time.
  if (mode == Mode::shared) return;
  web_stored_table_setup();
  char path[4096];
  web_open_file_path(fd, path, sizeof path);
  const int outcome = web_table_lock(path, static_cast<int>(wait.count()));
  if ((outcome & timedOut) != 0) {
    error_ = EWOULDBLOCK;
    return;
  }
  locked_ = true;
}

TableLock::~TableLock() {
  if (locked_) web_table_unlock();
}

std::string refreshStoredFiles(const std::filesystem::path& file) {
  web_stored_table_setup();
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  const int outcome = web_table_lock(path.c_str(), 2000);
  if ((outcome & timedOut) != 0) return "";
  web_table_unlock();
  return (outcome & entryDamaged) != 0 ? "hiscore.mc was damaged in the browser's storage: replaced" : "";
}

}  // namespace mazechase

#endif
