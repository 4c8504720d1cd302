# panelview's outputs on a full disk and on paths that are no file: what was there survives, the
# error names the file and the system's reason, and a bad output is told before the work.
#   -DPANELVIEW=... -DGAUGES=... -DOUT=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/pictures ${OUT}/a_folder.png)
file(WRITE ${OUT}/flight.scn "gauge g Testbed!needles\nupdate 30\n")
file(WRITE ${OUT}/panel/panel.cfg "[Window00]\ngauge00=Testbed!needles, 0, 0, 400\n")
file(WRITE ${OUT}/panel/flight.scn "set 1000 1\nupdate 30\n")
file(WRITE ${OUT}/pictures/old.png "the picture that was here")
file(WRITE ${OUT}/pictures/old.gif "the animation that was here")

function(expect_failure what pattern)
  if(status EQUAL 0 OR NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: expected a failure saying '${pattern}', got exit ${status}:\n${output}")
  endif()
endfunction()

function(expect_untouched)
  file(GLOB left RELATIVE ${OUT}/pictures ${OUT}/pictures/* ${OUT}/pictures/.*)
  list(SORT left)
  file(READ ${OUT}/pictures/old.png png)
  file(READ ${OUT}/pictures/old.gif gif)
  if(NOT left STREQUAL "old.gif;old.png" OR NOT png STREQUAL "the picture that was here" OR
     NOT gif STREQUAL "the animation that was here")
    message(FATAL_ERROR "a failed write changed the folder: ${left}")
  endif()
endfunction()

# A full disk: every write fails.
file(WRITE ${OUT}/render.scn "gauge g Testbed!needles\nupdate\nrender g ${OUT}/pictures/old.png\n")
set(full_disk sh -c "trap '' XFSZ && ulimit -f 0 && exec \"$0\" \"$@\"")
execute_process(COMMAND ${full_disk} ${PANELVIEW} render ${OUT}/flight.scn --gauges ${GAUGES} --scale 4
                        --out ${OUT}/pictures/old.png
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect_failure("render onto a full disk" "cannot write [^\n]*pictures/old.png: File too large")
expect_untouched()
execute_process(COMMAND ${full_disk} ${PANELVIEW} fly ${OUT}/panel ${OUT}/panel/flight.scn --gauges ${GAUGES}
                        --gif ${OUT}/pictures/old.gif
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect_failure("fly --gif onto a full disk" "cannot write [^\n]*pictures/old.gif: File too large")
expect_untouched()
execute_process(COMMAND ${full_disk} ${PANELVIEW} run --gauges ${GAUGES} ${OUT}/render.scn
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect_failure("the scenario command render onto a full disk" "pictures/old.png: File too large")
expect_untouched()

# Outputs that are no file are refused, before anything is drawn or flown.
foreach(target IN ITEMS /dev/full ${OUT}/a_folder.png ${OUT}/no_such_folder/x.png)
  execute_process(COMMAND ${PANELVIEW} render ${OUT}/flight.scn --gauges ${GAUGES} --out ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect_failure("render --out ${target}" "panelview render: cannot write ${target}: ")
  if(output MATCHES "needles")
    message(FATAL_ERROR "render --out ${target} ran the scenario first:\n${output}")
  endif()
  execute_process(COMMAND ${PANELVIEW} fly ${OUT}/no_panel ${OUT}/flight.scn --gif ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect_failure("fly --gif ${target}" "panelview fly: cannot write ${target}: ")
endforeach()
if(NOT EXISTS /dev/full)
  message(FATAL_ERROR "/dev/full is gone")
endif()

# A folder where a scenario is expected.
execute_process(COMMAND ${PANELVIEW} run --gauges ${GAUGES} ${OUT}/pictures
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect_failure("run FOLDER" "pictures: it is a folder")
