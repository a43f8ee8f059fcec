# The Debian packages the game and its tests need, installed when any is missing.
# Sourced by ./run (the game's packages) and ./test (the game's and the tests' own).

# What builds and runs the game.
TINDARO_GAME_PACKAGES=(
    # the compiler and the build tools
    g++ cmake ninja-build pkgconf
    # Qt 6: widgets, sound output, the pictures' SVG drawing
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
    # reading the sound clips; the screen mode of "Large Size 800X600"
    libsndfile1-dev libxrandr-dev
    # the typefaces drawn into the table's pictures at build time
    fonts-liberation fonts-comic-neue fonts-cherrybomb
)

# What only the tests and the benchmarks use.
TINDARO_TEST_PACKAGES=(
    # the test and benchmark libraries
    libgtest-dev libgmock-dev libbenchmark-dev
    # an X server of the tests' own, the window managers they run the game under, real clicks
    xvfb xauth openbox fluxbox icewm metacity kwin-x11 xdotool
    # a sound server of the tests' own, and its tools
    pulseaudio pulseaudio-utils
    # a file system with whole-second file times, made by the settings tests
    e2fsprogs
)

# Installs those of the given packages that are missing, with apt-get (as root, or through
# sudo).
tindaro_install_deps() {
    local missing=()
    local p
    for p in "$@"; do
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
