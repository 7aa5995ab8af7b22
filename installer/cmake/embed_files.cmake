# Writes a C++ source holding files as byte arrays and a table of them:
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<include> -DTYPE=<record type>
#         -DSYMBOL=<table name> -DFILES=<a|b> -DNAMES=<a|b> -P embed_files.cmake
# Each record is {name, data, length}; the table ends with a null record.
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" NAMES "${NAMES}")
set(body "// Generated while building; do not edit.\n#include \"${HEADER}\"\n\nnamespace {\n")
set(records "")
set(index 0)
foreach(file IN LISTS FILES)
  list(GET NAMES ${index} name)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR length "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char data${index}[] = {\n${bytes}};\n")
  string(APPEND records "    {\"${name}\", data${index}, ${length}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nextern const ${TYPE} ${SYMBOL}[] = {\n${records}    {nullptr, nullptr, 0}};\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
