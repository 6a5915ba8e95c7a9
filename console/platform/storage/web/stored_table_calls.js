// What the program calls for a stored table's lock (table_lock.cpp), linked
// in with --js-library: each hands the call to consoleStoredTable (stored_table.js).

mergeInto(LibraryManager.library, {
  // Waits (the program sleeps meanwhile) until the lock is held and the file
  // read again, or the wait ran out: 0, 1 when it ran out, 2 added for a damaged entry.
  web_table_lock: function (path, waitMillis) {
    return Asyncify.handleAsync(function () {
      return consoleStoredTable.lock(UTF8ToString(path), waitMillis);
    });
  },
  web_table_unlock: function () { consoleStoredTable.unlock(); },
  web_open_file_path: function (fd, into, size) {
    var stream = FS.getStream(fd);
    stringToUTF8(stream ? stream.path : '', into, size);
  }
});
