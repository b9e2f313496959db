# The protocols that the Wayland backend speaks: their client headers and glue code are made by
# wayland-scanner in the build tree, from Debian's wayland-protocols and from the descriptions in
# protocols/ (the wlroots protocols, which Debian 12 does not package), and go into the backend's
# library and its header check.
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_check_modules(WAYLAND_SCANNER REQUIRED wayland-scanner)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER_PROGRAM wayland-scanner wayland_scanner)

set(protocol_files
  ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
  ${WAYLAND_PROTOCOLS_DIR}/staging/ext-session-lock/ext-session-lock-v1.xml
  ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
  ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-layer-shell-unstable-v1.xml
  ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-screencopy-unstable-v1.xml
  ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-input-inhibitor-unstable-v1.xml)

set(generated ${CMAKE_BINARY_DIR}/wayland_protocols)
file(MAKE_DIRECTORY ${generated})
set(glue "")
set(headers "")
foreach(xml IN LISTS protocol_files)
  get_filename_component(protocol ${xml} NAME_WE)
  add_custom_command(
    OUTPUT ${generated}/${protocol}-client-protocol.h ${generated}/${protocol}-protocol.c
    COMMAND ${WAYLAND_SCANNER_PROGRAM} client-header ${xml} ${generated}/${protocol}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER_PROGRAM} private-code ${xml} ${generated}/${protocol}-protocol.c
    DEPENDS ${xml}
    COMMENT "wayland-scanner: ${protocol}"
    VERBATIM)
  list(APPEND glue ${generated}/${protocol}-protocol.c)
  list(APPEND headers ${generated}/${protocol}-client-protocol.h)
endforeach()

target_sources(platform_display_wayland PRIVATE ${glue} ${headers})
target_include_directories(platform_display_wayland PRIVATE ${generated})
target_sources(platform_display_wayland_headers PRIVATE ${headers})
target_include_directories(platform_display_wayland_headers PRIVATE ${generated})
