#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, by package
# name. Quiet when everything is already there; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev libcli11-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  xvfb xauth x11-utils xdotool openbox imagemagick fonts-wqy-microhei
  cups cups-client printer-driver-cups-pdf poppler-utils
  locales
  libxlsxwriter-dev python3-openpyxl libreoffice-calc-nogui fonts-crosextra-carlito
  # The update mailbox: POP3 and the probe over libcurl, mails decoded with
  # GMime; the tests read mailboxes from a private dovecot on loopback and
  # from misbehaving servers written in Python.
  libcurl4-openssl-dev libgmime-3.0-dev dovecot-core dovecot-pop3d python3
  # The Windows build (mingw-w64, GoogleTest from source) and Wine to test it.
  g++-mingw-w64-x86-64-posix googletest wine wine64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The core suite runs once more under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
