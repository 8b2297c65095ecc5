# Fuzz targets: each tests/fuzz/<Name>Fuzzer.cc defines LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize); the other tests/fuzz/*.cc are their shared helpers. A target's name is
# its file's in snake case without "Fuzzer" (GameCallFuzzer.cc -> game_call); its seed corpus is
# tests/fuzz/corpus/<name>/, the inputs of crashes found and fixed tests/fuzz/regressions/<name>/.
#
# -DSARVENDEL_FUZZ=ON (clang only): every library is built with libFuzzer's coverage and with
# AddressSanitizer and UndefinedBehaviorSanitizer, and each target becomes the fuzzer fuzz_<name>
# (all of them: the target fuzz_targets). scripts/fuzz.sh runs them.
# Otherwise each target is linked with a replay driver instead, and the ctest test
# fuzz_replay.<name> (label "fuzz") runs it over the corpus and the regressions, so that an
# ordinary build checks the inputs without clang.
option(SARVENDEL_FUZZ "Build the libFuzzer targets of tests/fuzz/ (needs clang)" OFF)

if(SARVENDEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SARVENDEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Before any target exists, so that the libraries are instrumented too.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(sarvendel_fuzz_targets)
  set(fuzz_dir ${CMAKE_SOURCE_DIR}/tests/fuzz)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${fuzz_dir}/*.cc)
  set(targets "")
  set(helpers "")
  foreach(source IN LISTS fuzz_sources)
    get_filename_component(file ${source} NAME_WE)
    if(file MATCHES "Fuzzer$")
      list(APPEND targets ${source})
    elseif(NOT file STREQUAL "FuzzReplayMain")
      list(APPEND helpers ${source})
    endif()
  endforeach()
  if(NOT targets)
    return()
  endif()

  add_library(sarvendel_fuzz_support STATIC ${helpers})
  target_link_libraries(sarvendel_fuzz_support PUBLIC sarvendel_test_support sarvendel_runtime)
  if(SARVENDEL_FUZZ)
    add_custom_target(fuzz_targets)
  else()
    add_library(sarvendel_fuzz_replay STATIC ${fuzz_dir}/FuzzReplayMain.cc)
  endif()

  foreach(source IN LISTS targets)
    get_filename_component(file ${source} NAME_WE)
    string(REGEX REPLACE "Fuzzer$" "" stem ${file})
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem ${stem})
    string(TOLOWER ${stem} name)
    if(SARVENDEL_FUZZ)
      add_executable(fuzz_${name} ${source})
      target_link_libraries(fuzz_${name} PRIVATE sarvendel_fuzz_support)
      target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
      add_dependencies(fuzz_targets fuzz_${name})
    else()
      add_executable(fuzz_replay_${name} ${source})
      target_link_libraries(fuzz_replay_${name} PRIVATE sarvendel_fuzz_support sarvendel_fuzz_replay)
      add_test(NAME fuzz_replay.${name}
               COMMAND fuzz_replay_${name} ${fuzz_dir}/corpus/${name} ${fuzz_dir}/regressions/${name})
      set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
    endif()
  endforeach()
endfunction()

# The targets link libraries that the rest of the project defines later.
cmake_language(DEFER CALL sarvendel_fuzz_targets)
