#!/bin/sh
# The Debian package, made from this build tree with CPack:
# - it holds the programs, the data folder, the desktop entry, the icon, the
#   AppStream metadata (valid), the manual pages, the copyright file and the
#   office's Win.ini as a conffile, and tavolin serve's systemd unit, whose
#   every line systemd takes;
# - lintian finds no error and no warning in it;
# - unpacked into a scratch root, its tavolin says its version and runs a
#   headless evaluation on the unpacked data folder, as the build tree's does.
#   package.sh BUILD-DIR SOURCE-DIR VERSION
# Exit 77 (skipped) when the packaging tools are missing.
set -u
build=$1
source=$2
version=$3
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt"; fail "cpack"; exit 1; }
deb=$(ls "$work"/out/tavolin_"$version"_*.deb 2>/dev/null)
[ -f "$deb" ] || { fail "no tavolin_${version}_ARCH.deb was made"; exit 1; }

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files.txt"
for file in /usr/bin/tavolin /usr/bin/tavlib /usr/libexec/tavolin/tavolin-desktop \
    /usr/share/tavolin/Tavolin1.lib /usr/share/tavolin/Tavolin2.lib /usr/share/tavolin/Win.ini \
    /usr/share/tavolin/READNOW.TXT /usr/share/applications/tavolin.desktop \
    /usr/share/icons/hicolor/scalable/apps/tavolin.svg /usr/share/metainfo/example.tavolin.Tavolin.metainfo.xml \
    /usr/share/man/man1/tavolin.1.gz /usr/share/doc/tavolin/copyright /etc/tavolin/Win.ini \
    /lib/systemd/system/tavolin-serve.service; do
    grep -qx "$file" "$work/files.txt" || fail "the package lacks $file"
done
dpkg-deb -I "$deb" conffiles | grep -qx /etc/tavolin/Win.ini || fail "/etc/tavolin/Win.ini is no conffile"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the dependencies were not worked out"
dpkg-deb -f "$deb" Depends | grep -q libxlsxwriter4 || fail "the package does not depend on libxlsxwriter"
dpkg-deb -f "$deb" Recommends | grep -q cups || fail "CUPS is not recommended"

lintian "$deb" >"$work/lintian.txt" 2>&1
grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian found errors or warnings"

root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.tavolin.Tavolin.metainfo.xml" >"$work/as.txt" 2>&1 ||
    { cat "$work/as.txt"; fail "the AppStream metadata is not valid"; }
[ "$("$root/usr/bin/tavolin" --version)" = "tavolin $version" ] || fail "tavolin --version"
# The unit as systemd reads it, starting the unpacked program; an unknown
# or misspelt setting is only a warning to systemd, so any word fails here.
if command -v systemd-analyze >/dev/null 2>&1; then
    sed "s|/usr/bin/tavolin |$root/usr/bin/tavolin |" "$root/lib/systemd/system/tavolin-serve.service" \
        >"$work/tavolin-serve.service"
    systemd-analyze verify --man=no "$work/tavolin-serve.service" >"$work/unit.txt" 2>&1 && [ ! -s "$work/unit.txt" ] ||
        { cat "$work/unit.txt"; fail "systemd does not take the unit as it is"; }
fi
unset windir
sh "$source/tests/scripts/run-script.sh" "$root/usr/bin/tavolin" "$source/tests/scripts/primary-evaluation.script" ||
    fail "the unpacked program's primary evaluation differs from the build tree's"
exit $failed
