# Shared by ./run and ./test: installs the Debian packages the build needs when
# one is missing, then configures and builds in build/.
set -eu

# libcups2-dev lets the program tell the number CUPS gave a print job.
# libqt6svg6 draws the SVG window icon.
TAV_PACKAGES="build-essential cmake qt6-base-dev libqt6svg6 libgtest-dev fonts-liberation2 libcups2-dev"
# Only the tests need these: PDF text extraction, the formatting check, and a
# CUPS scheduler with a PDF printer for printing through a real queue.
TAV_LOOK_PACKAGES="poppler-utils clang-format cups printer-driver-cups-pdf"

tav_install_packages() {
    missing=""
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends $missing
}

tav_build() {
    top=$(cd "$(dirname "$0")" && pwd)
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$top/build" -j "$(nproc)"
}
