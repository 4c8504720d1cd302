# cmake -DSCENARIO=file -DNATIVE=panelview -DNATIVE_GAUGES=dir -DWINE=wine
#       -DWIN32_PANELVIEW=panelview.exe -DWIN32_GAUGES=dir -DTRACE_COMPARE=trace_compare
#       -DOUT=prefix -P compare_trace.cmake
# Runs one scenario with the native panelview on the .so files and with panelview.exe under
# Wine on the .gau files: the exit status must be the same and the traces (stdout) must match
# line for line. The traces are kept as <OUT>.native.trace and <OUT>.win32.trace.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${WINE}")
  message(FATAL_ERROR "wine is not installed: run scripts/install-deps (wine, wine32:i386)")
endif()

execute_process(COMMAND ${NATIVE} run --gauges ${NATIVE_GAUGES} ${SCENARIO}
                OUTPUT_FILE ${OUT}.native.trace ERROR_VARIABLE native_errors
                RESULT_VARIABLE native_status)
execute_process(COMMAND ${WINE} ${WIN32_PANELVIEW} run --gauges ${WIN32_GAUGES} ${SCENARIO}
                OUTPUT_FILE ${OUT}.win32.trace ERROR_VARIABLE win32_errors
                RESULT_VARIABLE win32_status)

if(NOT native_status STREQUAL win32_status)
  message(FATAL_ERROR "exit status: native ${native_status}, Win32 ${win32_status}\n"
                      "native stderr:\n${native_errors}\nWin32 stderr:\n${win32_errors}")
endif()
execute_process(COMMAND ${TRACE_COMPARE} ${OUT}.native.trace ${OUT}.win32.trace
                OUTPUT_VARIABLE differences RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Win32 trace differs from the native one "
                      "(${OUT}.native.trace, ${OUT}.win32.trace):\n${differences}")
endif()
