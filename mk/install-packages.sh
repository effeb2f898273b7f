#!/bin/sh
# Usage: install-packages.sh GROUP...
#
# Installs the Debian packages of the named groups that this machine lacks. A package counts as
# present when its command or file is, so a machine that got its tools another way is left alone.
set -eu

packages() {
    # group     package              a command or file that it provides
    cat <<EOF
    make        make                 make
    cross       g++-mips-linux-gnu   mips-linux-gnu-g++
    lzma        lzma-dev             /usr/include/lzma/LzmaDec.c
    lzma        lzma-alone           lzma_alone
    host        g++                  g++
    host        libunicorn-dev       /usr/include/unicorn/unicorn.h
    test        libgtest-dev         /usr/include/gtest/gtest.h
    test        libgmock-dev         /usr/include/gmock/gmock.h
    test        liblzma-dev          /usr/include/lzma.h
    lint        clang-format         clang-format
    lint        clang-tidy           clang-tidy
EOF
}

present() {
    case $1 in
        /*) [ -e "$1" ] ;;
        *) command -v "$1" >/dev/null ;;
    esac
}

stop() {
    echo "$1: install them, then try again." >&2
    exit 1
}

missing=$(packages | while read -r group package sign; do
    case " $* " in
        *" $group "*) present "$sign" || printf ' %s' "$package" ;;
    esac
done)
[ -n "$missing" ] || exit 0

echo "Missing Debian packages:$missing" >&2
present apt-get || stop "This machine has no apt"
sudo=
if [ "$(id -u)" != 0 ]; then
    present sudo || stop "You are not root and this machine has no sudo"
    sudo=sudo
fi

# One unreachable source need not matter; if it does, the installation says so.
$sudo apt-get update -qq >&2 || true
# shellcheck disable=SC2086 # one word for each package
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends $missing >&2
