#!/usr/bin/env bash
# Regenerates levels 6 to 35 with `levelcheck generate`: one line per level with the figures asked for
# (board, floor, wall, exit, chaser step, par range, slack, traps, power-up points, winning first swipes,
# light, countdown, seed). The seeds are the ones that gave the shipped boards, so running this again
# rewrites the same files. Usage: tools/levelcheck/generate-levels.sh [LEVELCHECK] [FIRST] [LAST]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
levelcheck="${1:-$here/build/levelcheck}"
first="${2:-6}"
last="${3:-35}"

#  n  grid     floor  wall   exit   step par   slack traps pups wins light          time seed title
levels=$(cat <<'EOF'
6  grid6_6  wooden yellow door   1    4-5   3     1     0    2    0.9,0.95,1     60   6  Cornered. Morvath waits beside the quick way out
7  grid6_6  blue   orange stairs 2    4-5   3     1     0    2    1,0.9,0.8      60   7  Two steps. Morvath walks two cells a swipe now
8  grid7_6  chess  brown  door   1    5-6   3     2     0    2    0.85,1,0.85    70   8  The long hall
9  grid7_6  wooden orange stairs 2    5-6   2     2     0    2    1,0.85,0.9     70   9  Side door
10 grid7_6  blue   yellow door   2    5-6   2     2     0    2    0.8,0.85,1     75   10  Spikes in the corners
11 grid7_7  chess  orange stairs 1    6-7   2     2     0    2    1,1,0.85       80   11  The square room
12 grid7_7  wooden brown  door   2    6-7   2     3     0    2    0.95,0.8,0.8   80   12  Cut him off
13 grid7_7  blue   yellow stairs 2    6-7   2     3     0    2    0.85,0.95,0.95 85   13  Around the pillars
14 grid7_7  chess  brown  door   3    6-7   2     2     0    2    1,0.8,0.7      85   14  Three steps. Morvath quickens
15 grid8_7  wooden orange stairs 2    7-8   2     3     1    2    0.9,0.9,1      90   15  The gallery
16 grid8_7  blue   brown  door   2    7-8   2     3     0    2    1,0.9,0.95     90   16  The long way
17 grid8_7  chess  yellow stairs 3    7-8   2     3     2    2    0.8,1,0.9      95   17  Crossroads
18 grid8_7  wooden brown  door   1    8-9   1     4     0    1    1,0.95,0.8     95   18  Patience
19 grid8_7  blue   orange stairs 2    8-9   1     4     1    1    0.85,0.85,1    100  19  The trap line
20 grid8_8  chess  yellow door   2    8-9   1     4     2    1    1,0.85,0.85    100  20  The great hall
21 grid8_8  wooden orange stairs 3    8-9   1     3     0    1    0.9,1,1        100  21  Hot on your heels
22 grid8_8  blue   brown  door   2    8-9   1     4     1    1    1,1,0.8        105  22  Zigzag
23 grid8_8  chess  orange stairs 3    9-10  1     4     2    1    0.8,0.9,1      110  23  Nowhere to hide
24 grid8_8  wooden yellow door   2    9-10  1     5     0    1    1,0.8,0.9      110  24  The maze
25 grid8_8  blue   orange stairs 3    9-10  1     5     2    1    0.9,0.85,0.8   115  25  Morvath's cellar
26 grid9_9  chess  brown  door   1    9-10  1     5     0    1    0.85,1,0.8     120  26  The vault
27 grid9_9  wooden orange stairs 2    9-10  1     5     2    1    1,0.9,0.7      120  27  Double back
28 grid9_9  blue   yellow door   2    10-11 1     5     0    1    0.8,0.8,1      125  28  The labyrinth
29 grid9_9  chess  orange stairs 3    10-11 1     5     3    1    1,0.75,0.8     125  29  Quick feet
30 grid9_9  wooden brown  door   2    10-11 0     6     0    1    0.9,1,0.9      130  30  Not a move to spare
31 grid9_9  blue   orange stairs 3    10-11 1     6     2    1    1,0.9,1        130  31  The catacombs
32 grid9_9  chess  yellow door   2    11-12 0     6     0    1    0.85,0.9,0.85  135  32  Every swipe counts
33 grid9_9  wooden orange stairs 3    11-12 0     6     3    1    1,0.8,0.75     140  33  The deep halls
34 grid9_9  blue   brown  door   2    11-12 0     6     0    1    0.8,0.95,1     145  34  Almost out
35 grid9_9  chess  yellow stairs 3    12-13 0     7     3    1    1,0.7,0.7      150  35  Morvath's lair
EOF
)

while read -r n grid floor wall exit step par slack traps pups wins light time seed title; do
  [ -z "$n" ] && continue
  [ "$n" -lt "$first" ] || [ "$n" -gt "$last" ] && continue
  "$levelcheck" generate --grid "$grid" --floor "$floor" --wall "$wall" --exit "$exit" --step "$step" \
    --par "$par" --slack "$slack" --traps "$traps" --power-ups "$pups" --first-wins "$wins" --light "$light" \
    --time "$time" --seed "$seed" --title "Level $n - $title." --out "$here/assets/levels/$n.txt"
done <<< "$levels"
