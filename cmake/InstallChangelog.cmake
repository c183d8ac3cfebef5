# Installs the project's changelog (CHANGELOG: one entry per release, the one place a
# release is described) as a native Debian package's changelog, compressed as Debian
# ships it. Its signature lines name the project; where the package names a maintainer
# with an address, they name that maintainer instead, so the file reads as a valid
# Debian changelog. Run by the install rules with SOURCE, BINARY, DOCDIR and
# MAINTAINER set.
file(READ "${SOURCE}/CHANGELOG" text)
if(MAINTAINER MATCHES "<")
  string(REPLACE "\n -- the Vokabo authors  " "\n -- ${MAINTAINER}  " text "${text}")
endif()
file(WRITE "${BINARY}/changelog" "${text}")
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND "${GZIP}" -9 -n -c "${BINARY}/changelog"
                OUTPUT_FILE "${BINARY}/changelog.gz" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on the changelog")
endif()
file(INSTALL "${BINARY}/changelog.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${DOCDIR}")
