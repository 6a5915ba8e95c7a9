// giflib's encoding calls, taken from the library at run time (dlopen) when a
// replay is first exported as a GIF: no program links giflib, and where it is
// not installed only --gif says so. giflib 5 keeps these calls and its soname
// (libgif.so.7) across its releases.
#pragma once

#include <gif_lib.h>

namespace console::programs::gif {

struct Library {
  decltype(&EGifOpenFileHandle) openFileHandle;
  decltype(&EGifSetGifVersion) setGifVersion;
  decltype(&GifMakeMapObject) makeMapObject;
  decltype(&GifFreeMapObject) freeMapObject;
  decltype(&EGifPutScreenDesc) putScreenDesc;
  decltype(&EGifPutExtensionLeader) putExtensionLeader;
  decltype(&EGifPutExtensionBlock) putExtensionBlock;
  decltype(&EGifPutExtensionTrailer) putExtensionTrailer;
  decltype(&EGifGCBToExtension) gcbToExtension;
  decltype(&EGifPutExtension) putExtension;
  decltype(&EGifPutImageDesc) putImageDesc;
  decltype(&EGifPutLine) putLine;
  decltype(&EGifCloseFile) closeFile;
  decltype(&GifErrorString) errorString;
};

inline constexpr const char* soname = "libgif.so.7";

// The library, loaded on the first call; null where it cannot be loaded.
const Library* library();

}  // namespace console::programs::gif
