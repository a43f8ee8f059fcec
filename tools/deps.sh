# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Sourced by ./run and ./test.

TINDARO_PACKAGES=(
    g++ cmake ninja-build pkgconf e2fsprogs
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
    libsndfile1-dev libxrandr-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation fonts-comic-neue fonts-cherrybomb
    pulseaudio pulseaudio-utils
    xvfb xauth openbox xdotool fluxbox icewm metacity kwin-x11
)

tindaro_install_deps() {
    local missing=()
    local p
    for p in "${TINDARO_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq >/dev/null
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
