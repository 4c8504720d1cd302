# Fuzzes for SECONDS from the seed corpus CORPUS; what it finds new goes to WORK/corpus, a
# crashing input to WORK/findings/. Fails on any finding.
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=1 -timeout=20
          -artifact_prefix=${WORK}/findings/ ${WORK}/corpus ${CORPUS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB findings ${WORK}/findings/*)
  message(FATAL_ERROR "the fuzzer stopped with ${status}; the input: ${findings}\n"
                      "Replay it with: ${FUZZER} <input>")
endif()
