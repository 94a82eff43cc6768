# The fuzz targets, shared by the libFuzzer build (CMakeLists.txt here) and the replay of saved crash
# inputs in the test run (replay.cmake): every fuzz/<name>_fuzz.cpp is one target, over the shared
# set-up in fuzz_support.cpp.
set(VELMORA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB VELMORA_FUZZ_SOURCES CONFIGURE_DEPENDS ${VELMORA_FUZZ_DIR}/*_fuzz.cpp)
set(VELMORA_FUZZ_TARGETS "")
foreach(source ${VELMORA_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  list(APPEND VELMORA_FUZZ_TARGETS ${name})
endforeach()
# The targets of the runner's own readers, which need the runner's library (a build with the tools).
set(VELMORA_RUNNER_FUZZ_TARGETS recording)
if(NOT TARGET velmora_runner_core)
  list(REMOVE_ITEM VELMORA_FUZZ_TARGETS ${VELMORA_RUNNER_FUZZ_TARGETS})
endif()

if(NOT TARGET velmora_fuzz_support)
  add_library(velmora_fuzz_support STATIC ${VELMORA_FUZZ_DIR}/fuzz_support.cpp)
  target_include_directories(velmora_fuzz_support PUBLIC ${VELMORA_FUZZ_DIR})
  target_link_libraries(velmora_fuzz_support PUBLIC velmora)
  velmora_warnings(velmora_fuzz_support)
endif()

# An executable `program` running the target `name`; the caller adds what drives it.
function(velmora_fuzz_program program name)
  add_executable(${program} ${VELMORA_FUZZ_DIR}/${name}_fuzz.cpp)
  target_link_libraries(${program} PRIVATE velmora_fuzz_support)
  if(name IN_LIST VELMORA_RUNNER_FUZZ_TARGETS)
    target_link_libraries(${program} PRIVATE velmora_runner_core)
  endif()
  velmora_warnings(${program})
endfunction()
