# The sanitizer build links the layers as shared libraries: each of the many test and tool binaries
# would otherwise carry its own instrumented copy of the whole game.
if(VORLANE_SHARED_LIBS)
  set(VORLANE_LIBRARY_TYPE SHARED)
else()
  set(VORLANE_LIBRARY_TYPE STATIC)
endif()

# Thin archives: an archive lists its objects instead of holding a second copy of each.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>")

# Precompiled headers: the headers most test sources include, parsed once for all the test
# binaries (tests/support/CMakeLists.txt). The game library has none: with its unity batches a
# header of its own saved 13% of its compiling and took 205 MB of the sanitizer build folder.
# Off by default under a compiler launcher: the compiler cache takes no precompiled header
# without sloppiness settings and would then compile every source afresh.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(_vorlanePchDefault OFF)
else()
  set(_vorlanePchDefault ON)
endif()
option(VORLANE_PCH "Precompile the most included headers of the tests" ${_vorlanePchDefault})

# Unity builds: the game library's and the tests' sources compile in batches of a folder each, so
# the headers they share are parsed, and their inline code compiled, once a batch.
option(VORLANE_UNITY "Compile the game library's and the tests' sources in batches" ON)
set(VORLANE_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")
# g++ warns of a type in an anonymous namespace used by an outside type unless it sits in the main
# file; in a batch every source is an included file, so the warning would flag each test fixture.
set(VORLANE_UNITY_OPTIONS $<$<AND:$<BOOL:${VORLANE_UNITY}>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)

# vorlane_library(<name> [DEPS <libs>...] [EXCLUDE <sub-folders>...])
# One library per folder; sources are every .cpp of the folder (and its sub-folders but the
# excluded ones, which build libraries of their own).
function(vorlane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
    list(FILTER _hdr EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  add_library(${name} ${VORLANE_LIBRARY_TYPE} ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# vorlane_game_library(<name> FOLDERS <folders>... [DEPS <libs>...] [ALONE <sources>...])
# One library of every .cpp under the given top-level folders; a missing folder is skipped. The
# ALONE sources (paths from the repository root) stay out of the unity batches.
function(vorlane_game_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;ALONE" ${ARGN})
  list(TRANSFORM ARG_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
  set(_all)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND _all ${_src} ${_hdr})
    # A batch never mixes folders: a new source shifts the batches of its own folder only.
    set(_i 0)
    foreach(src IN LISTS _src)
      if(src IN_LIST ARG_ALONE)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        continue()
      endif()
      math(EXPR _batch "${_i} / ${VORLANE_UNITY_BATCH}")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${folder}_${_batch})
      math(EXPR _i "${_i} + 1")
    endforeach()
  endforeach()
  add_library(${name} ${VORLANE_LIBRARY_TYPE} ${_all})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  if(VORLANE_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  target_compile_options(${name} PRIVATE ${VORLANE_UNITY_OPTIONS})
endfunction()
