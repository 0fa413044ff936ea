# Cross-building for 64-bit ARM Linux (Debian's arm64) with Debian's cross
# toolchain and multiarch libraries; programs built here run under qemu's
# user-mode emulator (tests, gtest discovery). See scripts/cross-test.
set(LUMO_CROSS_TRIPLET aarch64-linux-gnu)
set(LUMO_CROSS_QEMU qemu-aarch64-static)
set(LUMO_CROSS_LOADER /lib/ld-linux-aarch64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
