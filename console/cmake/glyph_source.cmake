# console_glyph_source(VAR): the PC's 8 x 8 glyphs for text on the graphics
# surface, read at build time from Debian's console-data font (code page 437
# order but for codes 155, 157 and 175, which glyphs.cpp draws itself) into a
# generated source file, whose path goes into VAR. The native and the web
# builds both make it this way.
set(console_cmake_dir ${CMAKE_CURRENT_LIST_DIR})

function(console_glyph_source out_var)
  set(glyph_font /usr/share/consolefonts/cp865-8x8.psf.gz)
  if(NOT EXISTS ${glyph_font})
    message(FATAL_ERROR "${glyph_font} is missing: install Debian's console-data (scripts/install-deps)")
  endif()
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(glyph_source ${CMAKE_CURRENT_BINARY_DIR}/generated/font_glyphs.cpp)
  add_custom_command(OUTPUT ${glyph_source}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${GZIP_PROGRAM} -DFONT=${glyph_font} -DOUTPUT=${glyph_source}
            -P ${console_cmake_dir}/font_glyphs.cmake
    DEPENDS ${glyph_font} ${console_cmake_dir}/font_glyphs.cmake
    COMMENT "Reading the 8 x 8 glyphs from ${glyph_font}")
  set(${out_var} ${glyph_source} PARENT_SCOPE)
endfunction()
