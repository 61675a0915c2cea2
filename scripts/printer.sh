#!/usr/bin/env bash
# Makes sure a printer exists: starts the CUPS scheduler when it is not
# running and, when the system has no printer at all, adds a PDF printer
# (Debian's printer-driver-cups-pdf) and makes it the default.
# Prints the printer names at the end; exits non-zero when none could be had.
set -uo pipefail
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# "lpstat -r" exits 0 either way: read what it says.
scheduler_running() { lpstat -r 2>/dev/null | grep -q '^scheduler is running'; }
printers() { lpstat -e 2>/dev/null; }

if ! command -v lpstat >/dev/null; then
  echo "printer.sh: CUPS is not installed (run scripts/setup.sh)" >&2
  exit 1
fi

if ! scheduler_running; then
  # On a desktop the service manager owns CUPS; in a container start it by hand.
  if [ -d /run/systemd/system ]; then
    "${as_root[@]}" systemctl start cups >/dev/null 2>&1 || true
  fi
  scheduler_running || "${as_root[@]}" cupsd >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do scheduler_running && break; sleep 0.2; done
fi
if ! scheduler_running; then
  echo "printer.sh: the CUPS scheduler could not be started" >&2
  exit 1
fi

if [ -z "$(printers)" ]; then
  "${as_root[@]}" lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd || {
    echo "printer.sh: the PDF printer could not be added" >&2
    exit 1
  }
  "${as_root[@]}" lpadmin -d PDF || true
  for _ in $(seq 1 25); do [ -n "$(printers)" ] && break; sleep 0.2; done
fi
[ -n "$(printers)" ] || exit 1
printers
