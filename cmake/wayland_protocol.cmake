# wayland_protocol_client(TARGET XML): TARGET gets the client code and header that wayland-scanner
# generates from the protocol description XML, at build time, in the build folder; its sources
# include "NAME-client-protocol.h" (NAME the XML's file name without .xml).
find_program(WAYLAND_SCANNER wayland-scanner)
function(wayland_protocol_client target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(dir ${CMAKE_BINARY_DIR}/generated/wayland)
  set(header ${dir}/${name}-client-protocol.h)
  set(code ${dir}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
