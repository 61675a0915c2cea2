#!/usr/bin/env bash
# Prepares a ready-to-use workspace: the start directory Quillory runs in, with
# its data folder, PDF folders, message texts and the files it expects beside it.
set -euo pipefail
ws=${1:?workspace folder}
build=${2:?build folder}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$ws/data" "$ws/PDF/INVOICES" "$ws/PDF/CREDITNOTES" "$ws/text files" "$ws/pictures"
# Shipped files are copied only when missing, so a user's own edits are kept.
if [ -d "$here/resources/workspace" ]; then
  cp -rn "$here/resources/workspace/." "$ws/"
fi
