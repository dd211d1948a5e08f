# The program is built in layers, each a static library over one folder of
# src/. A layer's include root holds a link to its own folder and nothing
# else, and it links only the layers below it: a file can include its own
# layer and the ones beneath, while an include that points upward names a
# header the compiler cannot find.
#
#   csb_layer(<target> FOLDER <folder under src/> SOURCES <files> [LINKS <targets>])
function(csb_layer target)
  cmake_parse_arguments(LAYER "" "FOLDER" "SOURCES;LINKS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${LAYER_FOLDER})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${LAYER_FOLDER})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${LAYER_FOLDER} ${root}/${LAYER_FOLDER} SYMBOLIC)
  endif()
  list(TRANSFORM LAYER_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/${LAYER_FOLDER}/)
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  if(CSB_FUZZ)
    # The fuzzers must see which code of the readers an input reaches.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
endfunction()
