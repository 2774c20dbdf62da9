# The source layers as libraries whose include paths point downwards only.
#
# Each layer gets an include root of its own in the build tree, holding a link to each of its
# folders under src/. A layer's sources see its root and the roots of the layers below it, never
# the whole of src/, so `#include "flow/..."` from the engine fails to compile instead of quietly
# tying the engine to the game.

set(HOLDFAST_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)
set(HOLDFAST_BOTTOM_FOLDERS engine core platform app)

# The include root of `layer`, with a link to src/<folder> for each folder.
function(holdfast_layer_root out layer)
  set(root ${HOLDFAST_LAYER_ROOTS}/${layer})
  file(MAKE_DIRECTORY ${root})
  # A folder that has gone from src/ must not stay visible through a stale link.
  file(GLOB stale LIST_DIRECTORIES true ${root}/*)
  foreach(link IN LISTS stale)
    get_filename_component(name ${link} NAME)
    if(NOT name IN_LIST ARGN)
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The .cpp files of the given folders. The globs are checked again at every build, so a new file
# (or a new folder) joins its layer without anyone touching the build files.
function(holdfast_folder_sources out)
  set(files)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every folder of src/ that is not one of the fixed layers: the game's subsystems.
function(holdfast_game_folders out)
  # Watching every source under src/ makes a file in a brand-new folder reconfigure the build.
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
    ${CMAKE_SOURCE_DIR}/src/*.h)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_SOURCE_DIR}/src/*)
  set(folders)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${entry} AND NOT entry IN_LIST HOLDFAST_BOTTOM_FOLDERS)
      list(APPEND folders ${entry})
    endif()
  endforeach()
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# holdfast_layer(target FOLDERS folder... [BELOW lower-layer])
# An object library of the folders' sources whose include path is its own root plus everything
# `lower-layer` offers.
function(holdfast_layer target)
  cmake_parse_arguments(arg "" "BELOW" "FOLDERS" ${ARGN})
  holdfast_layer_root(root ${target} ${arg_FOLDERS})
  holdfast_folder_sources(sources ${arg_FOLDERS})
  # A layer with no sources yet is still a library others can name.
  add_library(${target} OBJECT ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${root})
  if(arg_BELOW)
    target_link_libraries(${target} PUBLIC ${arg_BELOW})
  endif()
endfunction()
