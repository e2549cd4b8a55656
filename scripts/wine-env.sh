# Sourced with BUILD_DIR set: the environment every Wine process of a build uses.
export WINEPREFIX="${QM_WINEPREFIX:-$BUILD_DIR/wineprefix}"
# Quiet, but for Wine's own diagnoses of the set-up (a window that cannot be
# made because no display driver could be loaded, a missing font...), which
# would otherwise leave a test's failure unexplained.
export WINEDEBUG="${WINEDEBUG:--all,err+winediag}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64
# DLLs of the build (scilexer.dll, filescan.dll ...) load from the bin folder.
export WINEPATH="Z:$(printf '%s' "$BUILD_DIR/bin" | tr / '\\')"
export QM_BUILD_DIR="$BUILD_DIR"
# An X resource database for the display. A bare Xvfb has none, and without
# one Xlib reads ~/.Xdefaults and ~/.Xdefaults-<host> again on every lookup:
# Wine looks up its font settings each time a font is selected into a device
# context, so each item a tree or list measures would cost two file
# searches. The database holds nothing Wine reads (its font settings keep
# their defaults); it only has to exist.
if [ -n "${BUILD_DIR:-}" ] && [ -d "$BUILD_DIR" ]; then
  export XENVIRONMENT="$BUILD_DIR/xresources"
  [ -f "$XENVIRONMENT" ] || printf 'quillmate.session: 1\n' 2>/dev/null >"$XENVIRONMENT" || true
fi
