# The bitmap fonts that GDI draws text with, compiled into the program: Windows' VGA System font
# from Debian's Wine fonts (fonts-wine, made to Windows' metrics), and Adobe Helvetica and Courier
# from Debian's X11 bitmap fonts (xfonts-75dpi, xfonts-100dpi), in their Unicode (ISO 10646)
# encoding, which covers all of Windows ANSI. This list is the one source of both the embedded
# files and the catalogue's table of faces (the generated gdi_font_faces.cpp).
#
# Each entry: the face's name; its font file, below WINE_FONT_DIR (wine/...) or X11_FONT_DIR
# (X11/...), and its number in that file; the file's Debian package; the family (System,
# Helvetica or Courier; Courier is the one of fixed pitch); the weight (regular or bold); the
# height of the em in pixels; the height of a character cell as Windows' font of that size has
# it; and the face whose '*' this one shows instead of its own (- for its own).
#
# The System face is Windows 3.1's system font of the VGA: a cell of 16 rows, characters 7 pixels
# wide on average and at most 15, bold. Bold Helvetica of 11 pixels, in a 13-row cell, is the
# 8-point dialog font. Helvetica's '*' of 10 and 11 pixels is a cross of 3 x 3 pixels, where
# MS Sans Serif and Helv have a star (the mask of a password field): those faces show the star of
# a larger size.
set(GDI_FONTS
  "system wine/vgasys.fon 0 fonts-wine System bold 13 16 -"
  "helvR10-75 X11/75dpi/helvR10.pcf.gz 0 xfonts-75dpi Helvetica regular 10 12 helvR14-75"
  "helvB10-75 X11/75dpi/helvB10.pcf.gz 0 xfonts-75dpi Helvetica bold 10 12 helvB12-75"
  "helvR08-100 X11/100dpi/helvR08.pcf.gz 0 xfonts-100dpi Helvetica regular 11 13 helvR14-75"
  "helvB08-100 X11/100dpi/helvB08.pcf.gz 0 xfonts-100dpi Helvetica bold 11 13 helvB12-75"
  "helvR12-75 X11/75dpi/helvR12.pcf.gz 0 xfonts-75dpi Helvetica regular 12 14 -"
  "helvB12-75 X11/75dpi/helvB12.pcf.gz 0 xfonts-75dpi Helvetica bold 12 14 -"
  "helvR14-75 X11/75dpi/helvR14.pcf.gz 0 xfonts-75dpi Helvetica regular 14 16 -"
  "helvB14-75 X11/75dpi/helvB14.pcf.gz 0 xfonts-75dpi Helvetica bold 14 16 -"
  "helvR12-100 X11/100dpi/helvR12.pcf.gz 0 xfonts-100dpi Helvetica regular 17 20 -"
  "helvB12-100 X11/100dpi/helvB12.pcf.gz 0 xfonts-100dpi Helvetica bold 17 20 -"
  "helvR18-75 X11/75dpi/helvR18.pcf.gz 0 xfonts-75dpi Helvetica regular 18 21 -"
  "helvB18-75 X11/75dpi/helvB18.pcf.gz 0 xfonts-75dpi Helvetica bold 18 21 -"
  "helvR24-75 X11/75dpi/helvR24.pcf.gz 0 xfonts-75dpi Helvetica regular 24 28 -"
  "helvB24-75 X11/75dpi/helvB24.pcf.gz 0 xfonts-75dpi Helvetica bold 24 28 -"
  "courR12-75 X11/75dpi/courR12.pcf.gz 0 xfonts-75dpi Courier regular 12 13 -"
  "courB12-75 X11/75dpi/courB12.pcf.gz 0 xfonts-75dpi Courier bold 12 13 -"
)
set(WINE_FONT_DIR /usr/share/wine/fonts CACHE PATH "Where Debian's Wine fonts are installed")
set(X11_FONT_DIR /usr/share/fonts/X11 CACHE PATH "Where Debian's X11 bitmap fonts are installed")

set(names "")
foreach(entry IN LISTS GDI_FONTS)
  separate_arguments(parts UNIX_COMMAND "${entry}")
  list(GET parts 0 name)
  list(APPEND names ${name})
endforeach()

set(faces "")
set(embedded "")
foreach(entry IN LISTS GDI_FONTS)
  separate_arguments(parts UNIX_COMMAND "${entry}")
  list(LENGTH parts count)
  if(NOT count EQUAL 9)
    message(FATAL_ERROR "The font entry \"${entry}\" has ${count} fields, not 9")
  endif()
  list(GET parts 1 file)
  list(GET parts 2 index)
  list(GET parts 3 package)
  list(GET parts 4 family)
  list(GET parts 5 weight)
  list(GET parts 6 pixelSize)
  list(GET parts 7 cellHeight)
  list(GET parts 8 asteriskFrom)
  if(file MATCHES "^wine/(.*)")
    set(path ${WINE_FONT_DIR}/${CMAKE_MATCH_1})
  elseif(file MATCHES "^X11/(.*)")
    set(path ${X11_FONT_DIR}/${CMAKE_MATCH_1})
  else()
    message(FATAL_ERROR "The font entry \"${entry}\" names a file neither below wine/ nor X11/")
  endif()
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "Font ${path} is missing: install the Debian package ${package} "
                        "(apt-get install ${package})")
  endif()
  if(NOT file IN_LIST embedded)
    embed_file(fonts/${file} ${path})
    list(APPEND embedded ${file})
  endif()

  if(NOT family MATCHES "^(System|Helvetica|Courier)$" OR NOT weight MATCHES "^(regular|bold)$")
    message(FATAL_ERROR "The font entry \"${entry}\" has an unknown family or weight")
  endif()
  set(isBold false)
  if(weight STREQUAL "bold")
    set(isBold true)
  endif()
  set(asterisk -1)
  if(NOT asteriskFrom STREQUAL "-")
    list(FIND names ${asteriskFrom} asterisk)
    if(asterisk LESS 0)
      message(FATAL_ERROR "The font entry \"${entry}\" takes its '*' from no face of the list")
    endif()
  endif()
  string(APPEND faces "    FaceInfo{\"fonts/${file}\", ${index}, \"${family}\", ${isBold}, "
                      "${pixelSize}, ${cellHeight}, ${asterisk}},\n")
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
