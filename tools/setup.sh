# Shared by ./run and ./test: installs the Debian packages the build needs when
# one is missing, then configures and builds in build/.
set -eu

# libcups2-dev lets the program tell the number CUPS gave a print job.
# libqt6svg6 draws the SVG window icon. libpq keeps the histories in PostgreSQL.
# libxlsxwriter writes the exports as workbooks; it links zlib, which the tests
# also use to read the workbooks back. libmicrohttpd serves the pages an
# invited person answers on (tavolin serve); libqrencode draws its link as a
# QR code.
TAV_PACKAGES="build-essential cmake qt6-base-dev libqt6svg6 libgtest-dev fonts-liberation2 libcups2-dev libpq-dev pkg-config libxlsxwriter-dev zlib1g-dev nettle-dev libmicrohttpd-dev libqrencode-dev"
# Only the tests need these: PDF text extraction, the formatting check, a
# CUPS scheduler with a PDF printer for printing through a real queue, a
# PostgreSQL server for the database store, curl and openssl to ask
# tavolin serve, over HTTPS too, and a headless Chromium driven by Selenium
# to answer its pages as a person's browser does, with and without scripts.
TAV_LOOK_PACKAGES="poppler-utils clang-format cups printer-driver-cups-pdf postgresql curl openssl chromium chromium-driver python3-selenium"
# The Debian package: dpkg-shlibdeps works out its dependencies, lintian and
# appstreamcli check it (./package, and its test).
TAV_PACKAGE_TOOLS="dpkg-dev lintian appstream"

# True while another process holds one of apt's locks.
tav_apt_locked() {
    command -v fuser >/dev/null 2>&1 || return 1
    fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock >/dev/null 2>&1
}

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
    # Another apt-get (an unattended upgrade on a fresh machine) may hold the
    # package lock: wait for it rather than fail.
    lock_wait="-o DPkg::Lock::Timeout=600"
    waited=0
    while tav_apt_locked && [ "$waited" -lt 600 ]; do
        [ "$waited" -eq 0 ] && echo "Waiting for another package manager to finish (up to 10 minutes)..."
        sleep 5
        waited=$((waited + 5))
    done
    $sudo_cmd apt-get $lock_wait update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get $lock_wait install -y -qq --no-install-recommends $missing
}

tav_build() {
    top=$(cd "$(dirname "$0")" && pwd)
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$top/build" -j "$(nproc)"
}
