#!/usr/bin/env bash
# Checks the Debian package a build made (cmake --build BUILD --target package):
# its name and fields, its file list against `cmake --install`, the desktop
# entry (desktop-file-validate), the AppStream metadata (appstreamcli), the
# MIME types (update-mime-database), the manual pages (man --warnings) and the
# whole package (lintian: no error; warnings are printed, not fatal).
#
# Usage: packaging/check-package.sh BUILD_DIR
set -uo pipefail
BUILD=${1:?usage: check-package.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$BUILD/ktr-workbench_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no package $deb"
  exit 1
fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack the package"
root="$work/root/usr"

# --- control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ktr-workbench ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project's is $version"
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for lib in libqt6core6 libqt6widgets6 libqt6serialport6 libqt6charts6 libqscintilla2-qt6-15 libhidapi-hidraw0 \
  libstdc++6 qt6-qpa-plugins; do
  grep -qxF "$lib" <<<"$depends_names" || fail "Depends lacks $lib"
done

# --- the same tree as cmake --install ---
cmake --install "$BUILD" --prefix "$work/install" >/dev/null || fail "cmake --install failed"
(cd "$work/install" && find . -type f | sort) >"$work/install.list"
(cd "$root" && find . -type f | sort) >"$work/package.list"
diff -u "$work/install.list" "$work/package.list" >"$work/tree.diff" ||
  fail "the package and cmake --install differ:$(printf '\n')$(cat "$work/tree.diff")"
for f in bin/ktr-konfigurator bin/ktr bin/zmlc bin/ktr-sim bin/zml-lsp \
  share/applications/ktr-konfigurator.desktop \
  share/icons/hicolor/scalable/apps/ktr-konfigurator.svg \
  share/icons/hicolor/48x48/apps/ktr-konfigurator.png \
  share/icons/hicolor/128x128/apps/ktr-konfigurator.png \
  share/icons/hicolor/256x256/apps/ktr-konfigurator.png \
  share/mime/packages/ktr-workbench.xml \
  share/metainfo/org.ktrmotion.konfigurator.metainfo.xml \
  share/man/man1/ktr-konfigurator.1.gz share/man/man1/ktr.1.gz share/man/man1/zmlc.1.gz \
  share/man/man1/ktr-sim.1.gz share/man/man1/zml-lsp.1.gz \
  lib/udev/rules.d/70-ktr.rules \
  share/doc/ktr-workbench/copyright share/doc/ktr-workbench/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package lacks /usr/$f"
done
for size in 48 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/ktr-konfigurator.png"
  [ -f "$png" ] && ! file "$png" | grep -q "$size x $size" && fail "$png is not $size x $size"
done

# --- desktop entry ---
desktop="$root/share/applications/ktr-konfigurator.desktop"
if out=$(desktop-file-validate "$desktop" 2>&1); then
  echo "desktop-file-validate: ${out:-no messages}"
else
  fail "desktop-file-validate: $out"
fi
grep -qx 'Exec=ktr-konfigurator %f' "$desktop" || fail "the desktop entry does not open a file with ktr-konfigurator"
grep -qx 'MimeType=text/x-ktr-zml;' "$desktop" || fail "the desktop entry does not take ZML programs"

# --- AppStream ---
if out=$(appstreamcli validate --no-net "$root/share/metainfo/"*.metainfo.xml 2>&1); then
  echo "appstreamcli: $out"
else
  fail "appstreamcli: $out"
fi

# --- MIME types: the package's file on top of the system's database ---
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/share/mime/packages/ktr-workbench.xml" "$work/mime/packages/"
if out=$(update-mime-database -V "$work/mime" 2>&1 | grep -iE "warn|error|invalid|unknown"); then
  fail "update-mime-database: $out"
fi
for glob in "text/x-ktr-zml:\*\.prg" "application/x-ktr-voz:\*\.voz" "application/x-ktr-settings:\*\.cfg"; do
  grep -q ":$glob\$" "$work/mime/globs2" || fail "no glob $glob"
done
grep -qx "text/x-ktr-zml text/plain" "$work/mime/subclasses" || fail "text/x-ktr-zml is not text"

# --- manual pages ---
for page in "$root"/share/man/man1/*.1.gz; do
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "$(basename "$page"): $out"
done

# --- lintian ---
lintian_out=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges")
errors=$(grep -c '^E:' <<<"$lintian_out")
warnings=$(grep -c '^W:' <<<"$lintian_out")
echo "lintian: $errors error(s), $warnings warning(s)"
[ -n "$lintian_out" ] && sed 's/^/  /' <<<"$lintian_out"
[ "$errors" -eq 0 ] || fail "lintian reports errors"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
