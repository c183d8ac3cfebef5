# Installs the build BUILD_DIR into the fresh folder STAGE, with the prefix /usr, as a
# package would: cmake -DBUILD_DIR=... -DSTAGE=... -P Stage.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
