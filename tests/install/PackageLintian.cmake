# Builds the Debian package into a folder of its own and has lintian judge it as Debian
# would. A maintainer address on localhost is the only error let through: the package is
# built here, not uploaded.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${said}")
endif()
file(GLOB packages ${OUT}/*.deb)
message(STATUS "built ${packages}")
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("lintian is not installed (Debian: lintian); the package was not judged")
  return()
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error
                        --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog
                        ${packages}
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
message(STATUS "lintian: ${said}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian found errors in ${packages}")
endif()
