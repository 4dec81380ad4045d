#!/usr/bin/env bash
# Prints the levels of every built sound, as sox measures them (needs libsox-fmt-mp3 for MP3 files):
#   tools/sound/levels.sh [FOLDER]     (default: build/*/assets/sound/common of the first build found)
# sox's MP3 decoder does not trim the encoder delay, so its lengths are some 50 ms longer than the game's.
set -euo pipefail
dir=${1:-$(ls -d build/*/assets/sound/common 2>/dev/null | head -1)}
printf '%-26s %8s %9s %9s %9s\n' file seconds "RMS dB" "peak dB" "crest dB"
for f in "$dir"/*.mp3; do
  sox "$f" -n stats 2>&1 | awk -v name="$(basename "$f" .mp3)" '
    /^RMS lev dB/ { rms = $4 } /^Pk lev dB/ { pk = $4 } /^Length s/ { len = $3 }
    END { printf "%-26s %8.2f %9.1f %9.1f %9.1f\n", name, len, rms, pk, pk - rms }'
done
