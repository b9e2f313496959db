# The bitmap fonts that GDI draws text with, compiled into the program: Adobe Helvetica and
# Courier from Debian's X11 bitmap fonts, in their Unicode (ISO 10646) encoding.
set(GDI_FONTS
  "helvR10-75 75dpi/helvR10 xfonts-75dpi"
  "helvB10-75 75dpi/helvB10 xfonts-75dpi"
  "helvR08-100 100dpi/helvR08 xfonts-100dpi"
  "helvB08-100 100dpi/helvB08 xfonts-100dpi"
  "helvR12-75 75dpi/helvR12 xfonts-75dpi"
  "helvB12-75 75dpi/helvB12 xfonts-75dpi"
  "helvR14-75 75dpi/helvR14 xfonts-75dpi"
  "helvB14-75 75dpi/helvB14 xfonts-75dpi"
  "helvR12-100 100dpi/helvR12 xfonts-100dpi"
  "helvB12-100 100dpi/helvB12 xfonts-100dpi"
  "helvR18-75 75dpi/helvR18 xfonts-75dpi"
  "helvB18-75 75dpi/helvB18 xfonts-75dpi"
  "helvR24-75 75dpi/helvR24 xfonts-75dpi"
  "helvB24-75 75dpi/helvB24 xfonts-75dpi"
  "courR12-75 75dpi/courR12 xfonts-75dpi"
  "courB12-75 75dpi/courB12 xfonts-75dpi"
)
set(X11_FONT_DIR /usr/share/fonts/X11 CACHE PATH "Where Debian's X11 bitmap fonts are installed")

foreach(entry IN LISTS GDI_FONTS)
  separate_arguments(parts UNIX_COMMAND "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 package)
  set(path ${X11_FONT_DIR}/${file}.pcf.gz)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "Font ${path} is missing: install the Debian package ${package} "
                        "(apt-get install ${package})")
  endif()
  embed_file(fonts/${name}.pcf.gz ${path})
endforeach()
