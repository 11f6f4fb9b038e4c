# The program's resources, for both builds: windres compiles resources/scrncore.rc into one
# resource file, RESOURCE_FILE, with the same command in each. The Win32 build links it, our
# runtime builds its bytes in (cmake/embed_resources.cmake); their tests compare the two.
find_program(STARLUME_WINDRES x86_64-w64-mingw32-windres REQUIRED)

set(RESOURCE_FILE ${CMAKE_BINARY_DIR}/scrncore.res)
file(GLOB SOUND_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/sounds/*.wav)
file(GLOB HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*.html)
add_custom_command(
  OUTPUT ${RESOURCE_FILE}
  COMMAND ${STARLUME_WINDRES} -O res -I ${CMAKE_SOURCE_DIR}/resources
          -i ${CMAKE_SOURCE_DIR}/resources/scrncore.rc -o ${RESOURCE_FILE}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/resources
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/scrncore.rc ${CMAKE_SOURCE_DIR}/resources/scrncore.h
          ${CMAKE_SOURCE_DIR}/resources/starlume.ico ${CMAKE_SOURCE_DIR}/resources/starlume.manifest ${SOUND_FILES} ${HELP_PAGES}
  COMMENT "Compiling resources/scrncore.rc with windres")
