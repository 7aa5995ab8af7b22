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
