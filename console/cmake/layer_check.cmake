# console_check_layers(): the configure fails when a file of the platform
# layer or a backend includes one of the core's own headers (console/src/),
# since dependencies point from the core to the platform, never back.
set(console_layer_dir ${CMAKE_CURRENT_LIST_DIR}/..)

function(console_check_layers)
  file(GLOB core_headers ${console_layer_dir}/src/*.hpp)
  file(GLOB_RECURSE platform_files CONFIGURE_DEPENDS
    ${console_layer_dir}/platform/*.cpp ${console_layer_dir}/platform/*.hpp)
  set(names "")
  foreach(header ${core_headers})
    get_filename_component(name ${header} NAME)
    string(REPLACE "." "\\." name ${name})
    list(APPEND names ${name})
  endforeach()
  list(JOIN names "|" pattern)
  set(found "")
  foreach(file ${platform_files})
    file(STRINGS ${file} includes REGEX "^#include \"(src/)?(${pattern})\"")
    if(includes)
      file(RELATIVE_PATH where ${console_layer_dir} ${file})
      list(APPEND found "${where}: ${includes}")
    endif()
  endforeach()
  if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "The platform layer includes the core's own headers:\n  ${found}")
  endif()
endfunction()
