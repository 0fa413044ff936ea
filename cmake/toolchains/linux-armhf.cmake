# Cross-building for 32-bit ARM Linux (Debian's armhf: ARMv7, hard float) with
# Debian's cross toolchain and multiarch libraries; programs built here run
# under qemu's user-mode emulator (tests, gtest discovery). See scripts/cross-test.
set(LUMO_CROSS_TRIPLET arm-linux-gnueabihf)
set(LUMO_CROSS_QEMU qemu-arm-static)
set(LUMO_CROSS_LOADER /lib/ld-linux-armhf.so.3)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
