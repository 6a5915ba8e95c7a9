# The site's files beside the games' pages: the pages' own scripts, the web
# app manifests with the icons drawn by the icon drawer (game_icon, built
# natively: icon_drawer.cmake), and the service worker that keeps the whole
# site for offline play.
set(site_source ${CMAKE_CURRENT_SOURCE_DIR}/site)
foreach(script page_words offline touch_steering screen_reader)
  configure_file(${site_source}/${script}.js ${site}/${script}.js COPYONLY)
endforeach()
configure_file(${site_source}/index.webmanifest ${site}/index.webmanifest COPYONLY)

include(${CMAKE_CURRENT_SOURCE_DIR}/icon_drawer.cmake)
find_program(PYTHON3 python3 REQUIRED)
# The sizes browsers ask for: the tab, a phone's home screen, the manifest's two.
set(icon_sizes 32 180 192 512)
set(icons "")
file(MAKE_DIRECTORY ${site}/icons ${CMAKE_BINARY_DIR}/icons)
foreach(game roulette mazechase capquiz pegsol)
  set(GAME ${game})
  configure_file(${site_source}/game.webmanifest ${site}/${game}.webmanifest @ONLY)
  foreach(size ${icon_sizes})
    set(drawn ${CMAKE_BINARY_DIR}/icons/${game}-${size}.png)
    set(icon ${site}/icons/${game}-${size}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${icon_drawer_program} ${game} ${drawn} ${CMAKE_BINARY_DIR}/icons/work-${game} --size ${size}
      COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tools/repack_png.py ${drawn} ${icon}
      DEPENDS ${icon_drawer_program} ${CMAKE_CURRENT_SOURCE_DIR}/tools/repack_png.py
      COMMENT "Drawing the ${size} pixel icon of ${game}")
    list(APPEND icons ${icon})
  endforeach()
endforeach()

# The service worker lists every file of the site, and its version follows
# their contents: a new build is a new worker, which replaces the kept files.
add_custom_target(site_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${site_source}/service_worker.js
          -P ${CMAKE_CURRENT_SOURCE_DIR}/service_worker.cmake
  DEPENDS ${icons} ${site_source}/service_worker.js
  COMMENT "Listing the site's files for its service worker")
add_dependencies(site_worker roulette mazechase capquiz pegsol icon_drawer)
