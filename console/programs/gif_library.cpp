/*
 * Fills a table of function pointers from the shared library, all or nothing: callers get a
 * complete table or null. The work happens once, on the first request, and its result is kept for
 * the life of the program.
 */
#include "programs/gif_library.hpp"

#include <dlfcn.h>

#include "platform/native/loaded_calls.hpp"

namespace console::programs::gif {

namespace {

const Library* load() {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static Library gif;
  using platform::takeCall;
  // The chain stops at the first call not found; the half-filled table is then never handed out.
  if (takeCall(handle, "EGifOpenFileHandle", gif.openFileHandle) &&
      takeCall(handle, "EGifSetGifVersion", gif.setGifVersion) &&
      takeCall(handle, "GifMakeMapObject", gif.makeMapObject) &&
      takeCall(handle, "GifFreeMapObject", gif.freeMapObject) &&
      takeCall(handle, "EGifPutScreenDesc", gif.putScreenDesc) &&
      takeCall(handle, "EGifPutExtensionLeader", gif.putExtensionLeader) &&
      takeCall(handle, "EGifPutExtensionBlock", gif.putExtensionBlock) &&
      takeCall(handle, "EGifPutExtensionTrailer", gif.putExtensionTrailer) &&
      takeCall(handle, "EGifGCBToExtension", gif.gcbToExtension) &&
      takeCall(handle, "EGifPutExtension", gif.putExtension) &&
      takeCall(handle, "EGifPutImageDesc", gif.putImageDesc) && takeCall(handle, "EGifPutLine", gif.putLine) &&
      takeCall(handle, "EGifCloseFile", gif.closeFile) && takeCall(handle, "GifErrorString", gif.errorString)) {
    // The handle stays open on purpose, since the pointers lead into the loaded library.
    return &gif;
  }
  dlclose(handle);
  return nullptr;
}

}  // namespace

const Library* library() {
  // A failure is remembered too: after a null, later calls do not try again.
  static const Library* const loaded = load();
  return loaded;
}

}  // namespace console::programs::gif
