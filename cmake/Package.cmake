# The Debian package, made by CPack from the install rules (scripts/package):
# vokabo_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps from the programs.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vokabo)
set(CPACK_PACKAGE_VENDOR "the Vokabo authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer and dictionary editor with a Czech interface")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Three programs for learning the words of a foreign language. The trainer,\n"
  "vokabo-trainer, drills a dictionary of two parallel word lists: it asks a\n"
  "word, rates the typed translation, keeps a history and counts right, wrong\n"
  "and skipped answers; an exam asks every pair once and repeats the ones\n"
  "answered wrong, and repetition asks the words the learner's record of\n"
  "answers says are due. The editor, vokabo-editor, creates, edits and deletes\n"
  "dictionaries: text files in Windows-1250, or in UTF-8 for words of any\n"
  "script. The converter, vokabo-convert, brings word lists in from CSV, tab\n"
  "text and KVTML files and takes dictionaries out to them. The interface is\n"
  "Czech; menu users get a folder of their own with samples.")
# The maintainer is the packager, named as Debian's own tools take them: DEBEMAIL
# ("Name <address>"), or its address with the name from DEBFULLNAME, else NAME, else
# the full name of the user's account. Without DEBEMAIL the field names the project,
# without an address (the project has none), as dpkg takes it.
set(VOKABO_MAINTAINER "the Vokabo authors")
if("$ENV{DEBEMAIL}" MATCHES "^[^<>]+ <[^<>]+>$")
  set(VOKABO_MAINTAINER "$ENV{DEBEMAIL}")
elseif("$ENV{DEBEMAIL}" MATCHES "^[^<> ]+$")
  set(packager "$ENV{DEBFULLNAME}")
  if(packager STREQUAL "")
    set(packager "$ENV{NAME}")
  endif()
  if(packager STREQUAL "")
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND getent passwd ${uid} OUTPUT_VARIABLE account OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "^[^:]*:[^:]*:[^:]*:[^:]*:([^:,]*).*$" "\\1" packager "${account}")
  endif()
  if(packager STREQUAL "")
    set(packager "the Vokabo authors")
  endif()
  set(VOKABO_MAINTAINER "${packager} <$ENV{DEBEMAIL}>")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOKABO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Captions are laid out for Arial's metrics; without the font they may be cut. Qt's own
# texts (context menus, box buttons) read in the user's language only with Qt's
# translations installed.
# Words read aloud: Qt's speech library (found by dpkg-shlibdeps) reaches
# speech-dispatcher through its plugin; speech-dispatcher and its espeak-ng module (which
# brings espeak-ng's voices) make the sound. Without them the speaker button is greyed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-speech-speechd-plugin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation2, qt6-translations-l10n, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_STRIP_FILES ON)
# The package installs under the prefix the build was configured with (/usr for
# scripts/package), and the install rules see that prefix as they run.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
