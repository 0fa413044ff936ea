# With LUMO_SANITIZE every target is built with ASan and UBSan, and any report
# aborts the process so that a test run fails on it.
if(LUMO_SANITIZE)
  # -O1 keeps the instrumented build quick to compile and its stacks readable.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# A fuzzing build (clang) instruments everything for libFuzzer's coverage and
# with ASan and UBSan; only the harnesses link libFuzzer itself.
if(LUMO_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all -O1 -g1
                      -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/../fuzz/ubsan-ignorelist.txt)
  add_link_options(-fsanitize=address,undefined)
endif()
