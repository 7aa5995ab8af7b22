# Pictures and catalogues compiled into the installer.

# installer_artwork_table(<output.cpp> SYMBOL <table> PICTURES <name:w:h:alpha>...)
# Draws the pictures and writes them as a table of SKycEmbeddedImage.
function(installer_artwork_table output)
  cmake_parse_arguments(ARG "" "SYMBOL" "PICTURES" ${ARGN})
  get_filename_component(stem "${output}" NAME_WE)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${stem}")
  set(files "")
  set(names "")
  foreach(picture IN LISTS ARG_PICTURES)
    string(REPLACE ":" ";" fields "${picture}")
    list(GET fields 0 name)
    list(APPEND files "${folder}/${name}")
    list(APPEND names "${name}")
  endforeach()
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND installer_artwork "${folder}" ${ARG_PICTURES}
    DEPENDS installer_artwork
    COMMENT "Drawing ${stem}"
    VERBATIM)
  installer_embed_files("${output}" SYMBOL ${ARG_SYMBOL} TYPE SKycEmbeddedImage
    HEADER installer/libraries/plugin/image_sources.h FILES ${files} NAMES ${names})
endfunction()

# installer_embed_files(<output.cpp> SYMBOL <table> TYPE <record> HEADER <include>
#                       FILES <paths>... NAMES <names>...)
function(installer_embed_files output)
  cmake_parse_arguments(ARG "" "SYMBOL;TYPE;HEADER" "FILES;NAMES" ${ARGN})
  # The lists travel to the script with "|" between their items.
  string(REPLACE ";" "|" files "${ARG_FILES}")
  string(REPLACE ";" "|" names "${ARG_NAMES}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DHEADER=${ARG_HEADER} -DTYPE=${ARG_TYPE}
            -DSYMBOL=${ARG_SYMBOL} -DFILES=${files} -DNAMES=${names}
            -P "${PROJECT_SOURCE_DIR}/installer/cmake/embed_files.cmake"
    DEPENDS ${ARG_FILES} "${PROJECT_SOURCE_DIR}/installer/cmake/embed_files.cmake"
    COMMENT "Embedding ${ARG_SYMBOL}"
    VERBATIM)
endfunction()
