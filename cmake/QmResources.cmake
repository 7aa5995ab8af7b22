# Resource descriptions compiled by qm-rc at build time.

# qm_resources(<target> <description.xml>)
# Compiles the description into the target: a generated source holds the
# pack and registers it as the program's resources at start-up.
function(qm_resources target description)
  get_filename_component(input "${description}" ABSOLUTE)
  get_filename_component(stem "${description}" NAME_WE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_resources.cpp")
  add_custom_command(OUTPUT "${output}"
    COMMAND qm-rc --schema "${QM_RESOURCE_SCHEMA}" --source "${output}" --depfile "${output}.d" "${input}"
    DEPENDS qm-rc "${input}" "${QM_RESOURCE_SCHEMA}"
    DEPFILE "${output}.d"
    COMMENT "Compiling resources ${stem}")
  target_sources(${target} PRIVATE "${output}")
endfunction()

# qm_resource_pack(<name> <description.xml> <pack file>)
# Writes a language pack that LoadLibraryExW opens as a data file.
function(qm_resource_pack name description pack)
  get_filename_component(input "${description}" ABSOLUTE)
  add_custom_command(OUTPUT "${pack}"
    COMMAND qm-rc --schema "${QM_RESOURCE_SCHEMA}" --pack "${pack}" --depfile "${pack}.d" "${input}"
    DEPENDS qm-rc "${input}" "${QM_RESOURCE_SCHEMA}"
    DEPFILE "${pack}.d"
    COMMENT "Compiling resource pack ${name}")
  add_custom_target(${name} ALL DEPENDS "${pack}")
endfunction()

# qm_drawn_resources(<target> SCRIPT <script.py> DESCRIPTION <file.xml>
#                    [FOLDER <name>] [INPUTS <files...>] COMMENT <text>)
# Pictures that no file gives us, drawn at build time: the script (run by
# the system's python3 with the output folder, then the inputs, as its
# arguments) writes them and the resource description that lists them into
# <binary dir>/<folder> ("pictures" when not given), listing them through
# cmake/drawn_pictures.py; the object library
# <target> compiles that description, for the programs that link it.
function(qm_drawn_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT;DESCRIPTION;FOLDER;COMMENT" "INPUTS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER pictures)
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${ARG_FOLDER}")
  set(script "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT}")
  set(inputs "")
  foreach(input ${ARG_INPUTS})
    list(APPEND inputs "${CMAKE_CURRENT_SOURCE_DIR}/${input}")
  endforeach()
  add_custom_command(
    OUTPUT "${folder}/${ARG_DESCRIPTION}"
    COMMAND /usr/bin/python3 "${script}" "${folder}" ${inputs}
    DEPENDS "${script}" "${PROJECT_SOURCE_DIR}/cmake/drawn_pictures.py" ${inputs}
    COMMENT "${ARG_COMMENT}")
  add_library(${target} OBJECT)
  qm_resources(${target} "${folder}/${ARG_DESCRIPTION}")
  target_link_libraries(${target} PUBLIC platform_w32)
endfunction()
