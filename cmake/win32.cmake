# The Windows build, included by the top-level CMakeLists.txt when cross-compiling with
# cmake/mingw-w64.cmake:
#   starlume.scr          the system code (SYSTEM_SOURCES) as a real Win32 screen saver
#   trace-replay.exe      draws a display trace with Windows' own GDI, for the fidelity test
#   wine-shim-checks.exe  checks of the shim and the resources, run under Wine by tests/e2e/wine_saver_test.sh:
#                         it reads a resource file with our runtime's reader and finds its own resources
#                         byte for byte the same
#   wine-window-probe.exe tells that test which saver windows Win32 has
#   dialog-geometry-probe.exe where Windows' dialog manager puts the program's dialogs and message
#                         boxes, for the fidelity test to compare with our runtime's
#   wine-preview-host.exe makes small windows and starts the saver's preview in them, as the
#                         settings page does, for tests/e2e/wine_preview_test.sh
#   wine-monitor-probe.exe tells tests/e2e/wine_monitors_test.sh the monitors, the shim's view of
#                         them and the saver's windows and covers
# Every program is linked statically, so that it runs on a bare Windows (or Wine) without MinGW's DLLs.

set(WIN32_STATIC_LINK -static -static-libgcc -static-libstdc++)

# The program's resource file (cmake/resources.cmake), the same that our runtime builds in,
# turned into an object to link.
include(cmake/resources.cmake)
set(SAVER_RESOURCES ${CMAKE_BINARY_DIR}/scrncore.res.o)
add_custom_command(
  OUTPUT ${SAVER_RESOURCES}
  COMMAND ${STARLUME_WINDRES} -J res -i ${RESOURCE_FILE} -O coff -o ${SAVER_RESOURCES}
  DEPENDS ${RESOURCE_FILE}
  COMMENT "Making scrncore.res an object to link")

# What 16-bit Windows had and Win32 changed (platform/win32/win16_shim.h).
add_library(starlume_win16_shim STATIC platform/win32/win16_shim.cpp platform/win32/saver_screens.cpp)
target_include_directories(starlume_win16_shim PUBLIC ${SYSTEM_INCLUDES})
target_link_libraries(starlume_win16_shim PUBLIC shell32 shlwapi winmm)

add_library(starlume_win32_system STATIC ${SYSTEM_SOURCES})
target_link_libraries(starlume_win32_system PUBLIC starlume_win16_shim winmm)

add_executable(starlume WIN32 platform/win32/entry.cpp platform/win32/host_modes.cpp ${SAVER_RESOURCES})
set_target_properties(starlume PROPERTIES SUFFIX ".scr")
target_link_libraries(starlume PRIVATE starlume_win32_system)
target_link_options(starlume PRIVATE ${WIN32_STATIC_LINK})

add_executable(trace-replay tools/trace_replay/trace_replay.cpp)
target_link_libraries(trace-replay PRIVATE starlume_win16_shim)
target_link_options(trace-replay PRIVATE ${WIN32_STATIC_LINK})

add_executable(wine-shim-checks tests/e2e/wine_shim_checks.cpp platform/runtime/kernel/resource_table.cpp ${SAVER_RESOURCES})
target_link_libraries(wine-shim-checks PRIVATE starlume_win32_system)
target_link_options(wine-shim-checks PRIVATE ${WIN32_STATIC_LINK})

add_executable(wine-window-probe tests/e2e/wine_window_probe.cpp)
target_link_libraries(wine-window-probe PRIVATE starlume_win16_shim)
target_link_options(wine-window-probe PRIVATE ${WIN32_STATIC_LINK})

add_executable(dialog-geometry-probe tests/e2e/dialog_geometry_probe.cpp ${SAVER_RESOURCES})
target_link_libraries(dialog-geometry-probe PRIVATE starlume_win16_shim)
target_link_options(dialog-geometry-probe PRIVATE ${WIN32_STATIC_LINK})

add_executable(wine-preview-host tests/e2e/wine_preview_host.cpp)
target_link_options(wine-preview-host PRIVATE ${WIN32_STATIC_LINK})

add_executable(wine-monitor-probe tests/e2e/wine_monitor_probe.cpp)
target_link_libraries(wine-monitor-probe PRIVATE starlume_win16_shim)
target_link_options(wine-monitor-probe PRIVATE ${WIN32_STATIC_LINK})

# The tests under Wine run on this (Linux) machine: ctest in this build folder runs them.
enable_testing()
set(STARLUME_LINUX_BUILD "" CACHE PATH "A Linux build with starlume-render and trace-replay, for the fidelity test")
# The checks compare this program's resources with the Linux build's resource file when there is
# one, so that the two builds are seen to carry the same bytes; else with this build's.
if(STARLUME_LINUX_BUILD)
  set(COMPARED_RESOURCE_FILE ${STARLUME_LINUX_BUILD}/scrncore.res)
else()
  set(COMPARED_RESOURCE_FILE ${RESOURCE_FILE})
endif()
add_test(NAME wine_saver
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine_saver_test.sh ${CMAKE_BINARY_DIR} ${COMPARED_RESOURCE_FILE})
add_test(NAME wine_config COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine_config_test.sh ${CMAKE_BINARY_DIR})
add_test(NAME wine_preview COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine_preview_test.sh ${CMAKE_BINARY_DIR})
add_test(NAME wine_monitors COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine_monitors_test.sh ${CMAKE_BINARY_DIR})
if(STARLUME_LINUX_BUILD)
  add_test(NAME wine_fidelity
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine_fidelity_test.sh ${STARLUME_LINUX_BUILD} ${CMAKE_BINARY_DIR})
endif()
