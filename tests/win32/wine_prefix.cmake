# cmake -DWINE=wine -DWINESERVER=wineserver -DPANELVIEW=panelview.exe -P wine_prefix.cmake
# Sets up the build's own Wine prefix (WINEPREFIX, from the test's environment) on first use -
# the slow part, once for all Win32 tests - and checks that it runs 32-bit Windows programs.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${WINE}" OR NOT EXISTS "${WINESERVER}")
  message(FATAL_ERROR "wine is not installed: the Win32 tests run panelview.exe under Wine. "
                      "Run scripts/install-deps (it installs wine and wine32:i386).")
endif()

execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wineboot failed in $ENV{WINEPREFIX} (${status}):\n${errors}")
endif()
# wineboot leaves services finishing the prefix; wait for them.
execute_process(COMMAND ${WINESERVER} -w)

execute_process(COMMAND ${WINE} ${PANELVIEW} --help RESULT_VARIABLE status
                OUTPUT_VARIABLE usage ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT usage MATCHES "panelview run")
  message(FATAL_ERROR "Wine cannot run the 32-bit ${PANELVIEW} (${status}): is wine32:i386 "
                      "installed? Run scripts/install-deps.\n${errors}")
endif()
