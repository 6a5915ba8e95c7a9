# The icon drawer (game_icon) is a native program: the web build makes it for
# itself with the host's compiler, in a native build of this same tree
# (build-web/host/), without tests, benchmarks or window programs.
include(ExternalProject)
set(icon_drawer_build ${CMAKE_BINARY_DIR}/host)
set(icon_drawer_program ${icon_drawer_build}/bin/game_icon)
if(CMAKE_GENERATOR MATCHES "Makefiles")
  # A make inside this one, so that both share the jobs that cmake --build -j gave.
  set(icon_drawer_command $(MAKE) game_icon)
else()
  set(icon_drawer_command ${CMAKE_COMMAND} --build <BINARY_DIR> --target game_icon)
endif()
ExternalProject_Add(icon_drawer
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${icon_drawer_build}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DGAMES_TESTS=OFF -DGAMES_BENCHMARKS=OFF -DGAMES_WINDOW=OFF
  BUILD_COMMAND ${icon_drawer_command}
  # Its own build knows when the drawer is out of date; the icons follow the drawer.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${icon_drawer_program}
  INSTALL_COMMAND "")
