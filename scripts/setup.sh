#!/bin/sh
# Installs the Debian packages that one use of the checkout needs, when missing:
#   setup.sh editor    building and running the editor (make run)
#   setup.sh programs  building the editor and swlmenu (make install, package)
#   setup.sh tests     that and building and running every test and benchmark
#                      (make test, make bench)
# As root through apt-get, otherwise through sudo; when neither can work, it
# prints the exact command to run and stops.
set -eu

editor_packages="cmake g++ make pkg-config libncurses-dev"
# swlmenu reads and writes menu text with nlohmann's JSON library.
program_packages="$editor_packages nlohmann-json3-dev"
# GoogleTest, libvterm to read the screen back in end-to-end tests, Google
# Benchmark, strace for fault injection, clang for fuzzing, lintian for the
# check of the Debian package, dosfstools and fusefat for a FAT file system
# (no owners, no access rights) served through FUSE, libxml2 to parse the
# preview's pictures, locales for the ISO-8859-1 locale the tests make of
# their own, bindfs for a FUSE file system that cannot make files without a
# name.
test_packages="libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev strace clang libclang-rt-14-dev lintian dosfstools fusefat libxml2-dev locales bindfs"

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
echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sh -c "$command"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo env DEBIAN_FRONTEND=noninteractive sh -c "$command"
else
  echo "setup: missing packages:$missing" >&2
  echo "setup: run this as root, then try again:" >&2
  echo "  $command" >&2
  exit 1
fi
