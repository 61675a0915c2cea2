#!/usr/bin/env bash
# Makes sure a printer exists: starts CUPS when it is not running and adds a
# PDF printer (cups-pdf) as the default when the system has no printer at all.
set -uo pipefail
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! lpstat -r >/dev/null 2>&1; then
  "${as_root[@]}" cupsd >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
fi
lpstat -r >/dev/null 2>&1 || exit 1
if [ -z "$(lpstat -e 2>/dev/null)" ]; then
  "${as_root[@]}" lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd || exit 1
  "${as_root[@]}" lpadmin -d PDF || true
fi
exit 0
