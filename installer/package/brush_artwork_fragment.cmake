# Writes the package fragment that installs the built-in brush folders beside
# the program: one component per file, in a component group the package's
# feature refers to. The folders are drawn at build time, so their files are
# listed here rather than in the description itself.
#
#   cmake -D ARTWORK_FOLDER=<folder holding the brush folders>
#         -D WIXL_HEAT=<wixl-heat> -D OUTPUT=<fragment.wxs> -P brush_artwork_fragment.cmake
#
# Component GUIDs are derived by wixl from each file's path, so they stay the
# same from one build to the next.
cmake_minimum_required(VERSION 3.25)
set(brush_folders BrushPresetIcons BrushPresetTextures)

# wixl-heat names a component after its file's name alone, so two files of
# the same name would make one component twice.
set(listing "")
set(names "")
foreach(folder ${brush_folders})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ARTWORK_FOLDER} ${ARTWORK_FOLDER}/${folder}/*)
  if(NOT files)
    message(FATAL_ERROR "${ARTWORK_FOLDER}/${folder} holds no files: the brush artwork was not drawn")
  endif()
  list(SORT files)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
    string(APPEND listing "${file}\n")
  endforeach()
endforeach()
list(LENGTH names file_count)
list(REMOVE_DUPLICATES names)
list(LENGTH names name_count)
if(NOT file_count EQUAL name_count)
  message(FATAL_ERROR "Two brush files share a name: the package cannot hold both")
endif()

file(WRITE ${OUTPUT}.list "${listing}")
execute_process(
  COMMAND ${WIXL_HEAT} --prefix "" --var var.BrushArtwork --directory-ref INSTALLDIR
          --component-group BrushArtwork
  INPUT_FILE ${OUTPUT}.list
  OUTPUT_FILE ${OUTPUT}.new
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wixl-heat failed (${result})")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
