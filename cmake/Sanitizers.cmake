# With LUMO_SANITIZE every target is built with ASan and UBSan, and any report
# aborts the process so that a test run fails on it.
if(LUMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
