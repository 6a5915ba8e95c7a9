# Writes the 256 glyphs of an 8 x 8 PSF1 console font as a C++ table.
# Called at build time: cmake -DGZIP=... -DFONT=font.psf.gz -DOUTPUT=file.cpp -P font_glyphs.cmake
set(unpacked ${OUTPUT}.psf)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${GZIP} -dc ${FONT} OUTPUT_FILE ${unpacked} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not unpack ${FONT}")
endif()
file(READ ${unpacked} font HEX)
file(REMOVE ${unpacked})

# PSF1: magic 36 04, a mode byte, the glyph height; 256 glyphs of 8 rows follow.
string(SUBSTRING "${font}" 0 4 magic)
string(SUBSTRING "${font}" 6 2 height)
string(LENGTH "${font}" digits)
if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "08" OR digits LESS 4104)
  message(FATAL_ERROR "${FONT} is not an 8 x 8 PSF1 font of 256 glyphs")
endif()

set(rows "")
foreach(glyph RANGE 0 255)
  math(EXPR start "8 + ${glyph} * 16")
  string(SUBSTRING "${font}" ${start} 16 bytes)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND rows "    {${bytes}},\n")
endforeach()

file(WRITE ${OUTPUT}.tmp
"// Generated at build time from ${FONT}; do not edit.
#include <cstdint>

namespace console {

extern const std::uint8_t fontGlyphs[256][8];
const std::uint8_t fontGlyphs[256][8] = {
${rows}};

}  // namespace console
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
