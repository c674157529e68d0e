# Shared by ./run and ./test: installs what packages.txt lists and picks the number of build jobs.

step() { printf '\n== %s\n' "$*" >&2; }

install_packages() {
    local wanted=() missing=() package
    mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' packages.txt)
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if ! command -v apt-get >/dev/null; then
        printf 'Please install these packages:\n  %s\n' "${missing[*]}" >&2
        exit 1
    fi
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    step "installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

build_jobs() {
    local cores
    cores=$(nproc 2>/dev/null || echo 4)
    echo $((cores > 8 ? 8 : cores))
}

