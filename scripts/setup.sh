#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root through apt-get, otherwise through sudo; when neither can work, it
# prints the exact command to run and stops.
set -eu

packages="cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev strace clang libclang-rt-14-dev nlohmann-json3-dev"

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
