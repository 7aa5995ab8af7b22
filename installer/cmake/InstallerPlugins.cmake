# Plug-in libraries resolve the wizard framework from the program that loads
# them: such a program exports the whole framework.
function(installer_export_framework target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:installer_wizard> $<TARGET_FILE:installer_plugin> -Wl,--no-whole-archive)
endfunction()
