#!/bin/sh
# Installs the Debian packages that one use of the checkout needs, when missing:
#   setup.sh editor    building and running the editor (make run)
#   setup.sh programs  building the editor and swlmenu (make, make install,
#                      make package, which do not run it themselves)
#   setup.sh tests     that and building and running every test and benchmark
#                      (make test, make bench)
# As root through apt-get, otherwise through sudo: without a password, or
# asking for it where there is a terminal to ask on; when neither can work, it
# prints the exact command to run and stops, having installed nothing; so
# does a Debian package build, which must install nothing.
set -eu

editor_packages="cmake g++ make pkg-config libncurses-dev"
# swlmenu reads and writes menu text with nlohmann's JSON library.
program_packages="$editor_packages nlohmann-json3-dev"
# GoogleTest, libvterm to read the screen back in end-to-end tests, Google
# Benchmark, strace for fault injection, clang for fuzzing; lintian,
# hardening-check (devscripts) and debhelper for the checks of the Debian
# package and of a packager's build; dosfstools and fusefat for a FAT file
# system (no owners, no access rights) served through FUSE; libxml2 to parse
# the preview's pictures; locales for the ISO-8859-1 locale the tests make of
# their own; bindfs for a FUSE file system that cannot make files without a
# name.
test_packages="libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev strace clang libclang-rt-14-dev lintian devscripts debhelper dosfstools fusefat libxml2-dev locales bindfs"

case "${1:-}" in
  editor) packages="$editor_packages" ;;
  programs) packages="$program_packages" ;;
  tests) packages="$program_packages $test_packages" ;;
  *)
    echo "usage: $0 editor|programs|tests" >&2
    exit 2
    ;;
esac

missing=""
for package in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $package" ;;
  esac
done
[ -z "$missing" ] && exit 0

command="apt-get update && apt-get install -y --no-install-recommends$missing"
refuse() {
  echo "setup: missing packages:$missing" >&2
  echo "setup: run this as root, then try again:" >&2
  echo "  $command" >&2
  exit 1
}
# A Debian package build (dpkg-buildpackage sets DEB_HOST_ARCH) never changes
# the machine it runs on: what it lacks belongs in its Build-Depends.
if [ -n "${DEB_HOST_ARCH:-}" ]; then
  echo "setup: missing packages:$missing" >&2
  echo "setup: a package build installs nothing: add them to its Build-Depends" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing$missing"
  DEBIAN_FRONTEND=noninteractive sh -c "$command"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  echo "setup: installing$missing through sudo"
  sudo env DEBIAN_FRONTEND=noninteractive sh -c "$command"
elif command -v sudo >/dev/null 2>&1 && (: </dev/tty) 2>/dev/null; then
  # sudo asks for the password on the terminal; a refusal installs nothing.
  echo "setup: installing$missing through sudo, which may ask for your password"
  sudo env DEBIAN_FRONTEND=noninteractive sh -c "$command" || refuse
else
  refuse
fi
