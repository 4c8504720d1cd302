# Writes the name tables of the scenario words from framework/vocabulary.h, so that a name
# added there is a scenario word at once:
#   cmake -DVOCABULARY=framework/vocabulary.h -DOUT=vocabulary_names.inc -P vocabulary_names.cmake
# Each declaration `inline constexpr std::uint32_t host_var_airspeed_kt = 61;` becomes the row
# `{"airspeed_kt", gauge::host_var_airspeed_kt},` of the array host_variable_table; failure_
# and service_ likewise. The value is the compiler's, from the constant itself.
file(STRINGS ${VOCABULARY} lines)
set(groups host_var failure service)
set(table_host_var host_variable_table)
set(table_failure failure_key_table)
set(table_service service_code_table)
foreach(group IN LISTS groups)
  set(rows_${group} "")
endforeach()

set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  foreach(group IN LISTS groups)
    if(line MATCHES "^inline constexpr std::uint32_t (${group}_([a-z0-9_]+)) = ")
      string(APPEND rows_${group} "    {\"${CMAKE_MATCH_2}\", gauge::${CMAKE_MATCH_1}},\n")
    elseif(line MATCHES "constexpr[^=]*[ \t]${group}_[A-Za-z0-9_]+[ \t]*=")
      # A declaration of this group written another way would silently lose its name.
      message(FATAL_ERROR "${VOCABULARY}:${number}: write it as "
                          "'inline constexpr std::uint32_t ${group}_name = value;' so that "
                          "scenarios know its name")
    endif()
  endforeach()
endforeach()

set(text "// Made by host/core/vocabulary_names.cmake from framework/vocabulary.h: do not edit.\n")
foreach(group IN LISTS groups)
  string(APPEND text "\nconstexpr VocabularyName ${table_${group}}[] = {\n${rows_${group}}};\n")
endforeach()
file(WRITE ${OUT} "${text}")
