# The bitmap fonts that GDI draws text with, compiled into the program: Adobe Helvetica and
# Courier from Debian's X11 bitmap fonts (xfonts-75dpi, xfonts-100dpi), in their Unicode
# (ISO 10646) encoding, which covers all of Windows ANSI. This list is the one source of both the
# embedded files and the catalogue's table of faces (the generated gdi_font_faces.cpp).
#
# Each entry: the embedded name, the font file below X11_FONT_DIR, its Debian package, the pitch
# (fixed for Courier, variable for Helvetica), the weight (regular or bold), the height of the em
# in pixels, the height of a character cell as Windows' font of that size has it, and the face
# whose '*' this one shows instead of its own (- for its own).
#
# Bold Helvetica of 14 pixels, in a 16-row cell, is the system font; bold Helvetica of 11 pixels,
# in a 13-row cell, is the 8-point dialog font. Helvetica's '*' of 10 and 11 pixels is a cross of
# 3 x 3 pixels, where MS Sans Serif and Helv have a star (the mask of a password field): those
# faces show the star of a larger size.
set(GDI_FONTS
  "helvR10-75 75dpi/helvR10 xfonts-75dpi variable regular 10 12 helvR14-75"
  "helvB10-75 75dpi/helvB10 xfonts-75dpi variable bold 10 12 helvB12-75"
  "helvR08-100 100dpi/helvR08 xfonts-100dpi variable regular 11 13 helvR14-75"
  "helvB08-100 100dpi/helvB08 xfonts-100dpi variable bold 11 13 helvB12-75"
  "helvR12-75 75dpi/helvR12 xfonts-75dpi variable regular 12 14 -"
  "helvB12-75 75dpi/helvB12 xfonts-75dpi variable bold 12 14 -"
  "helvR14-75 75dpi/helvR14 xfonts-75dpi variable regular 14 16 -"
  "helvB14-75 75dpi/helvB14 xfonts-75dpi variable bold 14 16 -"
  "helvR12-100 100dpi/helvR12 xfonts-100dpi variable regular 17 20 -"
  "helvB12-100 100dpi/helvB12 xfonts-100dpi variable bold 17 20 -"
  "helvR18-75 75dpi/helvR18 xfonts-75dpi variable regular 18 21 -"
  "helvB18-75 75dpi/helvB18 xfonts-75dpi variable bold 18 21 -"
  "helvR24-75 75dpi/helvR24 xfonts-75dpi variable regular 24 28 -"
  "helvB24-75 75dpi/helvB24 xfonts-75dpi variable bold 24 28 -"
  "courR12-75 75dpi/courR12 xfonts-75dpi fixed regular 12 13 -"
  "courB12-75 75dpi/courB12 xfonts-75dpi fixed bold 12 13 -"
)
set(X11_FONT_DIR /usr/share/fonts/X11 CACHE PATH "Where Debian's X11 bitmap fonts are installed")

set(faces "")
foreach(entry IN LISTS GDI_FONTS)
  separate_arguments(parts UNIX_COMMAND "${entry}")
  list(LENGTH parts count)
  if(NOT count EQUAL 8)
    message(FATAL_ERROR "The font entry \"${entry}\" has ${count} fields, not 8")
  endif()
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 package)
  list(GET parts 3 pitch)
  list(GET parts 4 weight)
  list(GET parts 5 pixelSize)
  list(GET parts 6 cellHeight)
  list(GET parts 7 asteriskFrom)
  set(path ${X11_FONT_DIR}/${file}.pcf.gz)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "Font ${path} is missing: install the Debian package ${package} "
                        "(apt-get install ${package})")
  endif()
  embed_file(fonts/${name}.pcf.gz ${path})

  if(NOT pitch MATCHES "^(fixed|variable)$" OR NOT weight MATCHES "^(regular|bold)$")
    message(FATAL_ERROR "The font entry \"${entry}\" has an unknown pitch or weight")
  endif()
  set(isFixed false)
  if(pitch STREQUAL "fixed")
    set(isFixed true)
  endif()
  set(isBold false)
  if(weight STREQUAL "bold")
    set(isBold true)
  endif()
  set(asterisk "")
  if(NOT asteriskFrom STREQUAL "-")
    set(asterisk ", \"fonts/${asteriskFrom}.pcf.gz\"")
  endif()
  string(APPEND faces "    FaceInfo{\"fonts/${name}.pcf.gz\", ${isFixed}, ${isBold}, "
                      "${pixelSize}, ${cellHeight}${asterisk}},\n")
endforeach()

set(GDI_FONT_FACES ${CMAKE_BINARY_DIR}/generated/gdi_font_faces.cpp)
file(CONFIGURE OUTPUT ${GDI_FONT_FACES} CONTENT "// Generated from platform/gdi/fonts.cmake: the embedded faces.
#include <array>

#include \"gdi/font_catalog.h\"

namespace platform::gdi {
namespace {

constexpr std::array kFaces = {
${faces}};

}  // namespace

std::span<const FaceInfo> EmbeddedFaces() { return kFaces; }

}  // namespace platform::gdi
" @ONLY)
target_sources(platform_gdi PRIVATE ${GDI_FONT_FACES})
