# Cross-building for another Debian architecture with Debian's multiarch packages
# (crossbuild-essential-<arch>, qt6-base-dev:<arch>, qt6-serialport-dev:<arch>):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/DebianCross.cmake -DVORTANA_DEB_ARCH=arm64
# Qt's build tools (moc, rcc, uic) are the host's; every program built here that runs at
# build or test time (the skin generator, the suites) runs under qemu-user.
# scripts/test-arch does all of this.
if(NOT VORTANA_DEB_ARCH)
  set(VORTANA_DEB_ARCH "$ENV{VORTANA_DEB_ARCH}")
endif()
if(VORTANA_DEB_ARCH STREQUAL "arm64")
  set(_triplet aarch64-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(_emulator qemu-aarch64-static)
elseif(VORTANA_DEB_ARCH STREQUAL "armhf")
  set(_triplet arm-linux-gnueabihf)
  set(CMAKE_SYSTEM_PROCESSOR armv7l)
  set(_emulator qemu-arm-static)
else()
  message(FATAL_ERROR "VORTANA_DEB_ARCH is '${VORTANA_DEB_ARCH}': give arm64 or armhf")
endif()
# Passed on to try_compile's projects, which read this file again.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORTANA_DEB_ARCH VORTANA_EMULATOR_WRAPPER)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${_triplet})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

set(QT_HOST_PATH /usr)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE _build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${_build_multiarch}/cmake)

find_program(_emulator_path ${_emulator} REQUIRED)
# A wrapper the emulator runs under (scripts/test-arch gives tools/emulator/without-pidfd,
# so that the suites can start programs).
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORTANA_EMULATOR_WRAPPER} ${_emulator_path})
