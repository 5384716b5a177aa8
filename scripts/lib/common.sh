# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

# Shared by scripts/run and scripts/test: install what is missing, then build.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Everything the build, the window and the tests need, from Debian only.
VELMORA_PACKAGES=(
  cmake ninja-build g++ pkg-config liburing-dev
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgtest-dev libgmock-dev
  qt6-l10n-tools qt6-tools-dev
  fonts-ipafont-gothic fontconfig
  poppler-utils locales
  e2fsprogs dosfstools util-linux mount
  desktop-file-utils dpkg-dev file
  xvfb xdotool xclip parcellite
  openbox x11-utils  # the windows' desktop test: a window manager, and xprop to see it started
  qt6-wayland weston libweston-10-dev
  libsystemd-dev dbus-daemon
  libsqlite3-dev nlohmann-json3-dev
  lintian appstream man-db reuse
  ansible-core     # the fleet test: ansible-playbook runs contrib/ansible's playbook
  openssh-server   # the fleet test: an sshd for each of its hosts
  openssh-client   # the fleet test: ssh for Ansible, ssh-keygen for its keys
  python3-yaml     # the Kubernetes manifests' test reads YAML
  prometheus       # the watch test: Prometheus reads back --openmetrics; promtool checks the rules
  prometheus-node-exporter  # the watch test: its textfile collector serves the metrics files
  systemd          # the watch test: systemd-analyze verifies contrib/systemd's units
)

say() { printf 'velmora: %s\n' "$*" >&2; }

ensure_packages() {
  local missing=() p status
  for p in "${VELMORA_PACKAGES[@]}" "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { say "need root or sudo to install: ${missing[*]}"; return 1; }
    sudo=(sudo)
  fi
  say "installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # Nothing is installed here to run as a service: the fleet test starts sshd
  # processes of its own on loopback addresses and ends them. But
  # openssh-server's postinst starts the system's sshd, through invoke-rc.d
  # (or deb-systemd-invoke where PID 1 is systemd), and it would keep running
  # on a CI machine. Both ask /usr/sbin/policy-rc.d first, and its exit
  # status 101 forbids the start. Container images often ship one (it is then
  # left as it is); else one is in place for this install only.
  local policy=/usr/sbin/policy-rc.d placed=0 status=0
  if [[ ! -e $policy ]]; then
    trap "${sudo[*]} rm -f $policy" EXIT
    "${sudo[@]}" sh -c "printf '#!/bin/sh\nexit 101\n' >$policy && chmod 755 $policy"
    placed=1
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    status=$?
  if [[ $placed -eq 1 ]]; then
    "${sudo[@]}" rm -f "$policy"
    trap - EXIT
  fi
  return "$status"
}

# VELMORA_WERROR is the CMake option's value for this configure: scripts/test
# sets it ON, scripts/run leaves a user's build OFF.
build_preset() {
  local preset=${1:-default}
  cmake --preset "$preset" -S "$top" -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
