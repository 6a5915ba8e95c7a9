# console_check_layers(ROOT GAMES folder...): the configure fails when a file
# includes a header against the layers' one direction (console/CMakeLists.txt):
#   the platform layer (console/platform/) no core header (console/src/), no replay or programs header;
#   a backend (headless/ terminal/ window/ web/) no other backend's header, a shared piece (native/ ansi/) none;
#   replays (console/replay/) no backend or programs header;
#   a game's folder nothing but console/console.hpp, its own headers and the shared notices (notice/).
# Only quoted includes are read: <system headers> are the machine's, not a layer.

# Game files let through the game rule, each keeping the repository root on
# its include path: none since the games' stored tables are the platform's.
set(console_layer_game_exceptions)

set(console_layer_backends headless terminal window web)
set(console_layer_shared native ansi)

# Appends to found_var "file: include" for each include of the files that
# matches pattern and not allowed (a regex over the include line, or "").
function(console_layer_find found_var root pattern allowed)
  set(found ${${found_var}})
  foreach(file ${ARGN})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"${pattern}")
    file(RELATIVE_PATH where ${root} ${file})
    foreach(line ${includes})
      if(allowed STREQUAL "" OR NOT line MATCHES "${allowed}")
        list(APPEND found "${where}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${found_var} ${found} PARENT_SCOPE)
endfunction()

function(console_layer_files out_var)
  set(files "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE some ${dir}/*.cpp ${dir}/*.hpp)
    list(APPEND files ${some})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

function(console_check_layers root)
  cmake_parse_arguments(PARSE_ARGV 1 check "" "" "GAMES")
  set(console ${root}/console)
  set(found "")

  file(GLOB core_headers ${console}/src/*.hpp)
  set(names "")
  foreach(header ${core_headers})
    get_filename_component(name ${header} NAME)
    string(REPLACE "." "\\." name ${name})
    list(APPEND names ${name})
  endforeach()
  list(JOIN names "|" core)
  list(JOIN console_layer_backends "|" backends)

  console_layer_files(platform_files ${console}/platform)
  if(core)
    console_layer_find(found ${root} "((console/)?src/)?(${core})\"" "" ${platform_files})
  endif()
  console_layer_find(found ${root} "(console/)?(src|replay|programs)/" "" ${platform_files})

  foreach(part ${console_layer_backends} ${console_layer_shared})
    set(others ${console_layer_backends})
    list(REMOVE_ITEM others ${part})
    list(JOIN others "|" others)
    console_layer_files(part_files ${console}/platform/${part})
    console_layer_find(found ${root} "(console/)?platform/(${others})/" "" ${part_files})
  endforeach()

  console_layer_files(replay_files ${console}/replay)
  console_layer_find(found ${root} "(console/)?(platform/(${backends})|programs)/" "" ${replay_files})

  foreach(game ${check_GAMES})
    console_layer_files(game_files ${root}/${game})
    foreach(exception ${console_layer_game_exceptions})
      list(REMOVE_ITEM game_files ${root}/${exception})
    endforeach()
    # Its own headers by their bare names, the notices beside it, the public header.
    console_layer_find(found ${root} "[^\"]*/" "\"(console/console\\.hpp|\\.\\./notice/[^/\"]*)\"" ${game_files})
  endforeach()

  if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "Includes against the layers (console/cmake/layer_check.cmake):\n  ${found}")
  endif()
endfunction()

# The repository root on the include path of a game's files on the list above, and of no other.
function(console_game_exceptions target game)
  foreach(exception ${console_layer_game_exceptions})
    if(exception MATCHES "^${game}/")
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${exception} TARGET_DIRECTORY ${target}
                                  PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR})
    endif()
  endforeach()
endfunction()
