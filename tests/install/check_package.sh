#!/usr/bin/env bash
# Checks the Debian package that scripts/package built: its name and control fields,
# that it holds exactly the files of tests/install/files.txt, owned by root, that apt
# can install it here, and that the package build looked for neither GoogleTest nor Qt
# Test. Then it runs the install tests (the launcher's runs among them) on the
# package's unpacked files.
#
#   tests/install/check_package.sh PACKAGE_BUILD_DIR TEST_BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
package_build=$(realpath "$1")
test_build=$(realpath "$2")

fail() {
  echo "check_package: $*" >&2
  exit 1
}

debs=("$package_build"/vokabo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $package_build, found: ${debs[*]}"
deb=${debs[0]}
echo "Checking $deb"

field() { dpkg-deb --field "$deb" "$1"; }
version=$(field Version)
arch=$(dpkg --print-architecture)
[ "$(field Package)" = vokabo ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
[ "$(basename "$deb")" = "vokabo_${version}_${arch}.deb" ] || fail "the file is named $(basename "$deb")"
[ "$version" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")" ] ||
  fail "Version $version is not the project's"
# The maintainer is a DEBEMAIL of the form "Name <address>", or DEBEMAIL's address with
# the name of DEBFULLNAME, NAME or the user's account, or else the project, without an
# address.
maintainer="the Vokabo authors"
if [[ "${DEBEMAIL-}" =~ ^[^\<\>]+\ \<[^\<\>]+\>$ ]]; then
  maintainer=$DEBEMAIL
elif [[ "${DEBEMAIL-}" =~ ^[^\<\>\ ]+$ ]]; then
  packager=${DEBFULLNAME:-${NAME:-$(getent passwd "$(id -u)" | cut -d: -f5 | cut -d, -f1)}}
  maintainer="${packager:-the Vokabo authors} <$DEBEMAIL>"
fi
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)', not '$maintainer'"
# The description names the three programs the package holds.
for program in vokabo-trainer vokabo-editor vokabo-convert; do
  field Description | grep -q "$program" || fail "the Description does not name $program: $(field Description)"
done
# dpkg-shlibdeps found the libraries the programs link.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6texttospeech6; do
  field Depends | tr ',' '\n' | grep -q "^ *$library " || fail "Depends lacks $library: $(field Depends)"
done
# The speech plugin, which no library links, and the engine and voices recommended.
field Depends | tr ',' '\n' | grep -q "^ *qt6-speech-speechd-plugin *$" ||
  fail "Depends lacks qt6-speech-speechd-plugin: $(field Depends)"
for package in speech-dispatcher speech-dispatcher-espeak-ng; do
  field Recommends | tr ',' '\n' | grep -q "^ *$package *$" || fail "Recommends lacks $package: $(field Recommends)"
done

# The files, as "dpkg-deb --contents" lists them: mode, owner, size, date, time, path.
contents=$(dpkg-deb --contents "$deb")
owners=$(awk '{ print $2 }' <<<"$contents" | sort -u)
[ "$owners" = "root/root" ] || fail "files not owned by root/root: $owners"
listed=$(grep -v '^d' <<<"$contents" | sed -E 's/^([^ ]+ +){5}//; s|^\./usr/||' | LC_ALL=C sort)
expected=$(grep -v -e '^#' -e '^$' "$here/files.txt" | LC_ALL=C sort)
diff <(echo "$expected") <(echo "$listed") >&2 || fail "the package's files differ from files.txt (< expected, > packaged)"

# Installable with what this system has or can get.
apt-get install --simulate --no-install-recommends "$deb" 2>&1 | grep -q '^Inst vokabo ' ||
  fail "apt-get cannot install the package: $(apt-get install --simulate "$deb" 2>&1 | tail -n 5)"

# A packager's build needs no test framework.
if grep -E '^(GTest_DIR|GTEST_INCLUDE_DIR|Qt6Test_DIR):' "$package_build/CMakeCache.txt" | grep -v NOTFOUND >&2; then
  fail "the package build looked for a test framework"
fi

unpacked=$(mktemp -d "${TMPDIR:-/tmp}/vokabo-package-XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
VOKABO_INSTALL_ROOT="$unpacked" QT_QPA_PLATFORM=offscreen "$test_build/tests/install/install_tests" \
  --gtest_brief=1 || fail "the install tests failed on the unpacked package"
echo "Package checked: $deb"
