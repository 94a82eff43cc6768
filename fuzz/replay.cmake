# The test run replays every saved crash input through its target (fuzz/regressions/<name>/), with an
# ordinary main instead of libFuzzer, so it builds with any compiler. Included from tests/. Every target
# is built, so none goes stale unseen; a replay test stands only where inputs are saved (the glob is
# checked at every build, so a newly saved one is picked up).
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(name ${VELMORA_FUZZ_TARGETS})
  velmora_fuzz_program(replay_${name} ${name})
  target_sources(replay_${name} PRIVATE ${VELMORA_FUZZ_DIR}/replay_main.cpp)
  file(GLOB inputs CONFIGURE_DEPENDS ${VELMORA_FUZZ_DIR}/regressions/${name}/*)
  if(inputs)
    add_test(NAME fuzz_replay.${name} COMMAND replay_${name} ${VELMORA_FUZZ_DIR}/regressions/${name})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz)
  endif()
endforeach()
