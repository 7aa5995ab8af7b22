# Checks every resource description in the repository (an XML file whose root
# is <resources>, outside folders named "refused") against the schema with
# xmllint, as an outside reader.
# cmake -DROOT=<repository> -DSCHEMA=<resources.rng> -P check_descriptions.cmake
file(GLOB_RECURSE candidates "${ROOT}/*.xml")
set(count 0)
foreach(file ${candidates})
  if(file MATCHES "/build[^/]*/|/\\.git/|/refused/")
    continue()
  endif()
  file(READ "${file}" head LIMIT 1000)
  if(NOT head MATCHES "<resources[ >\n]")
    continue()
  endif()
  execute_process(COMMAND xmllint --noout --relaxng "${SCHEMA}" "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${file} does not follow the resource schema")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no resource description found under ${ROOT}")
endif()
message(STATUS "${count} resource descriptions follow the schema")
