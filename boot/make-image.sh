#!/usr/bin/env bash
# Usage: make-image.sh OUT WORK LOADER_MAP WRAPPER_MAP OBJECT...
#
# Makes OUT/loader.elf and OUT/loader.bin around a kernel:
#
#     kernel -> stream -> loader, linked -> raw image -> image file
#
# KERNEL, RAM_MIB, CROSS_COMPILE and V come in the environment, where a path is data and never
# shell text. The steps' files stay in WORK; the two results appear in OUT only when all is well.
set -euo pipefail
export LC_ALL=C

out=$1 work=$2 loader_map=$3 wrapper_map=$4
objects=("${@:5}")

readonly lc=1 lp=2 pb=2 dictionary_bits=23
readonly header_size=13
readonly workspace_size=$((4 * (1846 + (768 << (lc + lp)))))

kernel=$work/kernel
stream=$work/kernel.lzma
stream_sum=$work/kernel.sum
payload=$work/payload.o
linked=$work/linked.elf
symbols=$work/symbols.txt
raw=$work/raw.part
wrapped=$work/wrapped.o
image_file=$work/image.part

refuse() {
    printf '%s\n' "$*" >&2
    exit 1
}

step() { [[ $V == 1 ]] || printf '  %-7s %s\n' "$@"; }

exec 3>&1 # where run shows a command, even when the command's own output goes elsewhere
run() {
    [[ $V != 1 ]] || printf '%s\n' "$*" >&3
    "$@"
}

size_of() { wc -c <"$1"; }

grouped() { sed -E ':again; s/([0-9])([0-9]{3})(,|$)/\1,\2\3/; t again' <<<"$1"; }

# Unquoted, as in make, so that the prefix may hold a wrapper such as ccache.
# shellcheck disable=SC2086
cross() { run $CROSS_COMPILE"$1" "${@:2}"; }

constant() { echo $(($(cross gcc -E -P -imacros platform/memory_map.h - <<<"$1"))); }

symbol() { echo $((16#$(awk -v name="$1" '$3 == name { print $1 }' "$symbols") & 0xffffffff)); }

# Usage: wrap FILE OBJECT SECTION[,FLAG] STEM
# The linker names its three symbols after the file's path; they become _binary_STEM_*.
wrap() {
    local suffix renames=()
    for suffix in start end size; do
        renames+=(--redefine-sym "_binary_${1//[^[:alnum:]]/_}_$suffix=_binary_$4_$suffix")
    done
    cross ld -r -b binary -o "$2" "$1"
    cross objcopy --rename-section ".data=$3,alloc,load,readonly,contents" "${renames[@]}" "$2"
}

check_settings() {
    [[ $RAM_MIB =~ ^[1-9][0-9]{0,5}$ ]] ||
        refuse "RAM_MIB is '$RAM_MIB', but it must be the board's RAM in whole MiB, such as 32."

    [[ -n $KERNEL ]] || refuse "KERNEL is empty: name a file, or leave it out for the demo kernel."
    [[ -e $KERNEL ]] || refuse "$KERNEL: no such file; KERNEL must name a raw kernel image."
    [[ -f $KERNEL && -r $KERNEL ]] || refuse "$KERNEL: not a readable file, as a kernel must be."
    local file
    for file in "$out"/loader.{elf,bin} "$kernel" "$stream" "$stream_sum" "$payload" "$linked" \
        "$symbols" "$raw" "$wrapped" "$image_file"; do
        [[ ! $KERNEL -ef $file ]] ||
            refuse "$KERNEL: the build writes this file itself; move it, or name another O."
    done
}

check_kernel_size() {
    local limit
    limit=$(constant MAX_KERNEL_SIZE)
    ((kernel_size > 0)) || refuse "$KERNEL: 0 bytes, but a kernel is at least 1 byte long."
    ((kernel_size <= limit)) || refuse "$KERNEL: $(grouped "$kernel_size") bytes," \
        "but at most $(grouped "$limit") fit below the loader."
}

check_stream() {
    local size declared
    size=$(size_of "$stream")
    ((size >= header_size)) || refuse "$KERNEL: lzma_alone wrote a stream of $size bytes," \
        "but its header alone takes $header_size."
    declared=$(od --address-radix=n --endian=little -t u8 -j 5 -N 8 "$stream" | tr -d ' ')
    [[ $declared == "$kernel_size" ]] || refuse "$KERNEL: lzma_alone wrote a stream that declares" \
        "$(grouped "$declared") bytes, but the kernel has $(grouped "$kernel_size")."
}

# Of this script, the given kernel and the stream together.
checksum() { cat "$0" - "$stream" <"$1" | sha256sum; }

# The one slow step, so the stream is kept. It is judged by its bytes and the kernel's and not by
# their age: another kernel may be older, and an interruption may have cut the stream.
compress() {
    if [[ -f $stream && -f $stream_sum && $(<"$stream_sum") == "$(checksum "$KERNEL")" ]]; then
        return
    fi
    step LZMA "$KERNEL"
    cat <"$KERNEL" >"$kernel"
    local log
    log=$(run lzma_alone e "$kernel" "$stream" -lc$lc -lp$lp -pb$pb -d$dictionary_bits 2>&1) ||
        refuse "$KERNEL: lzma_alone failed:$(tr -s '\n ' ' ' <<<" $log")"
    check_stream
    checksum "$kernel" >"$stream_sum"
}

link_loader() {
    step LD "$linked"
    wrap "$stream" "$payload" .payload stream
    cross ld -T "$loader_map" --orphan-handling=error --fatal-warnings \
        -o "$linked" "${objects[@]}" "$payload"
    cross nm --numeric-sort "$linked" >"$symbols"
    cross objcopy -O binary "$linked" "$raw"
    chmod a-x "$raw"
}

check_layout() {
    local limit end needed_mib
    limit=$(constant MAX_IMAGE_SIZE)
    ((raw_size <= limit)) || refuse "$KERNEL: the raw image would be $(grouped "$raw_size")" \
        "bytes, but at most $(grouped "$limit") fit below the loader."

    end=$(($(symbol stack_top) + workspace_size - $(constant RAM_ADDRESS)))
    needed_mib=$(((end + (1 << 20) - 1) >> 20))
    ((needed_mib <= RAM_MIB)) || refuse "$KERNEL: the loader needs $needed_mib MiB of RAM" \
        "(its workspace ends $(grouped "$end") bytes in), but RAM_MIB is $RAM_MIB."
}

make_image_file() {
    step WRAP "$out/loader.elf"
    wrap "$raw" "$wrapped" .text,code loader_bin
    cross ld -T "$wrapper_map" -z max-page-size=0x1000 --fatal-warnings -o "$image_file" "$wrapped"
}

check_settings
trap 'rm -f "$out"/loader.{elf,bin} "$raw" "$image_file"' EXIT
kernel_size=$(size_of "$KERNEL")
check_kernel_size
mkdir -p "$work"
compress
link_loader
raw_size=$(size_of "$raw")
check_layout
make_image_file
mv "$raw" "$out/loader.bin"
mv "$image_file" "$out/loader.elf"

echo "$out/loader.elf: kernel $(grouped "$kernel_size") bytes," \
    "stream $(grouped "$(size_of "$stream")")," \
    "loader $(grouped $(($(symbol payload_start) - $(symbol startup))))," \
    "raw image $(grouped "$raw_size")"
trap - EXIT
