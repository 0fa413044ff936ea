# The part the ARM toolchain files share: Debian's cross compilers for
# LUMO_CROSS_TRIPLET, the target's libraries and pkg-config files from the
# multiarch folders (/usr/lib/TRIPLET), and qemu as the emulator CMake runs
# target programs with. The emulator is the plain static qemu, without -L: the
# target's glibc is found by its absolute path (LUMO_CROSS_LOADER), and a
# sysroot prefix would mix two glibc builds (every thread start then crashes).
set(CMAKE_SYSTEM_NAME Linux)
if(LUMO_CROSS_TRIPLET MATCHES "^aarch64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
endif()

set(CMAKE_C_COMPILER ${LUMO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${LUMO_CROSS_TRIPLET}-g++)
find_program(LUMO_CROSS_EMULATOR ${LUMO_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMO_CROSS_EMULATOR})

# Libraries and headers: the target's multiarch folders first, then the
# architecture-independent ones (/usr/include, /usr/share) that Debian shares.
set(CMAKE_LIBRARY_ARCHITECTURE ${LUMO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${LUMO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LUMO_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
