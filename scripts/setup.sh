#!/usr/bin/env bash
# Installs every Debian package that the build, the main job and the tests
# need. This is the only place that names packages. It calls apt-get only
# for what is missing, so a second run costs a second.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config git
  # the sanitizer build and the fuzz harnesses (clang, its runtimes with
  # libFuzzer, and llvm-symbolizer for the reports)
  clang libclang-rt-dev llvm
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # database engines
  libsqlite3-dev sqlite3
  # the MySQL and ODBC engines, and the MariaDB server their tests start
  mariadb-server mariadb-client libmariadb-dev unixodbc unixodbc-dev odbc-mariadb libsqliteodbc
  # platform layer: fonts (the DejaVu italic faces are in -extra) and drawing
  libfontconfig1-dev fonts-liberation fonts-dejavu-core fonts-dejavu-extra libcairo2-dev libpng-dev
  # the PDF files' streams, deflated
  zlib1g-dev
  # the pictures of logos and forms besides PNG: JPEG and TIFF
  libjpeg-dev libtiff-dev
  # the HTTP client and the JSON replies of the web services (openssl makes
  # the certificate of the https test)
  libcurl4-openssl-dev libcjson-dev openssl
  # the keyed digest of the save file's transfer password (libcrypto)
  libssl-dev
  # the XML files of the exchanges (expat), and xmllint to check them in the tests
  libexpat1-dev libxml2-utils
  # the list archives of the federation (ZIP)
  libminizip-dev
  # the loopback stand-ins of the web peers that the exchange tests talk to:
  # an HTTP server (python3) and vsftpd for the uploads over TLS
  python3 vsftpd
  # the desktop behind the window layer (X11, painted with cairo-xlib, shaped
  # windows through the shape extension), and the X server its tests start,
  # driven through the XTest extension
  libx11-dev libxfixes-dev libxext-dev xvfb libxtst-dev
  # the library in a host: a French locale for the start-up test, and the
  # leak check of loading and unloading the library
  locales valgrind
  # printed output: poppler and qpdf read the PDF files back as a reader
  # would, xlrd the workbooks; a private CUPS scheduler with a queue that
  # writes to a file takes the print jobs
  poppler-utils qpdf python3-xlrd cups-daemon cups-client libcups2-dev
  # the script reports: Lua 5.2 (its C++ build, lua5.2-c++, is in the -dev
  # package) and libharu for the scripts' own PDF files
  liblua5.2-dev libhpdf-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
# Services installed here are started by the test scripts, never at install.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
