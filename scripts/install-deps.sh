#!/usr/bin/env bash
# Makes sure the Debian packages that the build needs are present.
# Usage: install-deps.sh PACKAGE...   (installs through apt-get when run as root)
# Everything it and the package manager print goes to standard error: the
# scripts that call it print results on standard output.
set -euo pipefail
exec >&2

missing=()
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
