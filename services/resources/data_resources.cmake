# qm_data_resources(<target> <name> <file> [<name> <file> ...])
# Compiles files into a program as DATA resources: a generated source holds
# each file as a byte table and registers the tables at start-up. It joins
# the program's own sources, so the linker keeps it.
function(qm_data_resources target)
  set(items ${ARGN})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_data_resources.cpp")
  set(code "#include \"services/resources/data_resources.h\"\n\nnamespace {\n")
  set(entries "")
  set(index 0)
  while(items)
    list(POP_FRONT items name file)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND code "const unsigned char bytes${index}[] = {${bytes}};\n")
    string(APPEND entries "    {u\"${name}\", u\"DATA\", bytes${index}, sizeof bytes${index}},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    math(EXPR index "${index} + 1")
  endwhile()
  string(APPEND code "const DataResource table[] = {\n${entries}};\n"
    "const bool registered = (registerDataResources(table, sizeof table / sizeof table[0]), true);\n"
    "}  // namespace\n")
  file(WRITE "${out}" "${code}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
