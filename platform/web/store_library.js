// The C++ store's calls into the page's save (web_store.cpp -> storage.js).
mergeInto(LibraryManager.library, {
  pw_store_load: function () {
    const text = Module.pawStorage.loaded();
    return text === null ? 0 : allocateUTF8(text);
  },
  pw_store_repaired: function () { return Module.pawStorage.repaired; },
  pw_store_failing: function () { return Module.pawStorage.failing ? 1 : 0; },
  pw_store_write: function (lines, len) { Module.pawStorage.write(UTF8ToString(lines, len)); },
});
