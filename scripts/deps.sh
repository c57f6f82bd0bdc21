# Shared by scripts/play and scripts/test: installs the Debian packages the build needs.
# Root installs directly, a user with sudo through sudo; otherwise the exact command is
# printed and the script stops.

termfield_install() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "termfield: installing ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -q && \
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo DEBIAN_FRONTEND=noninteractive apt-get update -q && \
            sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    else
        echo "termfield: these packages are missing; install them with:" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

TERMFIELD_BUILD_PACKAGES=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
    libsdl2-mixer-dev libbox2d-dev nlohmann-json3-dev libfontconfig-dev fonts-wqy-microhei
    libvorbis-dev) # libvorbis-dev: only the sound synthesiser (tools/synth) links it, to write Ogg Vorbis
TERMFIELD_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
    clang-format-14) # clang-format-14: the test command checks the layout of every C++ file
# Only scripts/fuzz: clang 14 with libFuzzer, and python3 to cut seeds from the content.
TERMFIELD_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev python3)

# --- the web build (scripts/web) and its browser test ---------------------------------
# emscripten compiles the game and the libraries, built from Debian's source packages
# (dpkg-dev unpacks them); python3-fonttools cuts the CJK font down to the characters the
# content uses; chromium runs the browser test, which npm sets up (puppeteer-core).
TERMFIELD_WEB_PACKAGES=(emscripten cmake make dpkg-dev python3 python3-fonttools fonts-wqy-microhei)
TERMFIELD_WEB_TEST_PACKAGES=(chromium)
# npm comes with nodejs from other sources; Debian's own npm only where no npm is found.
if ! command -v npm >/dev/null 2>&1; then TERMFIELD_WEB_TEST_PACKAGES+=(npm); fi

# Only scripts/package: the Debian package build and its lint; debootstrap for its chroot test.
TERMFIELD_PACKAGE_PACKAGES=(dpkg-dev debhelper lintian)
TERMFIELD_PACKAGE_TEST_PACKAGES=(debootstrap)
