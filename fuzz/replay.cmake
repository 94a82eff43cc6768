# The test run replays every saved crash input through its target (fuzz/regressions/<name>/), with an
# ordinary main instead of libFuzzer, so it builds with any compiler. Included from tests/.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(name ${VELMORA_FUZZ_TARGETS})
  velmora_fuzz_program(replay_${name} ${name})
  target_sources(replay_${name} PRIVATE ${VELMORA_FUZZ_DIR}/replay_main.cpp)
  add_test(NAME fuzz_replay.${name} COMMAND replay_${name} ${VELMORA_FUZZ_DIR}/regressions/${name})
  set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz)
endforeach()
