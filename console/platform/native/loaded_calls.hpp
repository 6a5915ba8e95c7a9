// A call taken from a library loaded at run time (dlopen), by its name.
#pragma once

#include <dlfcn.h>

namespace console::platform {

template <class Function>
bool takeCall(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace console::platform
