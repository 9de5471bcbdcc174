#!/usr/bin/env bash
# Levels 6 to 35 with `levelcheck generate`: the plan of the set (one line per level: board, skins, exit,
# the chaser's step, the par window, the slack of the budget, the rank aimed at, traps, power-up points,
# light, title) and the seed of the climb that found each shipped board.
#
#   tools/levelcheck/generate-levels.sh [LEVELCHECK]              write the shipped levels again from their seeds
#   tools/levelcheck/generate-levels.sh --search SECONDS [LEVELCHECK] [SEED]
#                                                                search anew (at most 8 threads) and write the pick;
#                                                                it prints the new seeds for the table below
#
# Both replay every level in the game before writing it. Levels 1-5 are drawn by hand. The shipped set
# came from `--search 2700` (seed 1, 1500 steps a climb, 8 threads) over levels 6-35, then a second search
# of the four levels whose picks missed a target (23, 25, 33, 35: seed 2, 1200 s) against the levels
# already written. Level 33 was searched a third time (seed 3, 900 s on 6 threads) when the undo's fix
# changed the aided player's games, which the climbs score from level 16 on, and so the climb its seed
# had recorded; the other 29 seeds still give their boards back.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
search=""
if [ "${1:-}" = "--search" ]; then
  search="$2"
  shift 2
fi
levelcheck="${1:-$here/build/levelcheck}"
searchSeed="${2:-1}"
iterations=1500

#  n  grid     floor  wall   exit   step par   slack rank   traps pups light          seed       title
levels=$(cat <<'EOF'
6   grid6_6  wooden yellow door   1    6-8   3     1-look 1     0    0.9,0.95,1     23046845   Cornered. Morvath waits beside the quick way out
7   grid6_6  blue   orange stairs 2    6-8   3     1-look 1     0    1,0.9,0.8      3388988643 Two steps. Morvath walks two cells a swipe now
8   grid7_6  chess  brown  door   1    7-9   3     2-look 2     0    0.85,1,0.85    1018893071 The long hall
9   grid7_6  wooden orange stairs 2    7-9   3     2-look 2     0    1,0.85,0.9     2596729099 The side way
10  grid7_6  blue   yellow door   2    7-9   2     2-look 2     0    0.8,0.85,1     3966083701 Mind the spikes
11  grid7_7  chess  orange stairs 1    8-10  2     2-look 2     0    1,1,0.85       255889392  The square room
12  grid7_7  wooden brown  door   2    8-10  2     3-look 3     0    0.95,0.8,0.8   3523030274 Cut him off
13  grid7_7  blue   yellow stairs 2    8-10  2     3-look 3     0    0.85,0.95,0.95 4024872952 Around the pillars
14  grid7_7  chess  brown  door   3    9-11  2     3-look 2     0    1,0.8,0.7      1713027887 Three steps. Morvath quickens
15  grid8_7  wooden orange stairs 2    9-11  2     3-look 3     1    0.9,0.9,1      3166624089 The gallery
16  grid8_7  blue   brown  door   2    9-11  2     4-look 3     0    1,0.9,0.95     3069262665 The long way
17  grid8_7  chess  yellow stairs 3    10-12 2     4-look 3     2    0.8,1,0.9      1510599359 Crossroads
18  grid8_7  wooden brown  door   1    10-12 2     4-look 4     0    1,0.95,0.8     353533691  Patience
19  grid8_7  blue   orange stairs 2    10-12 2     4-look 4     1    0.85,0.85,1    3298958207 The trap line
20  grid8_8  chess  yellow door   2    11-13 2     4-look 4     2    1,0.85,0.85    3856056686 The great hall
21  grid8_8  wooden orange stairs 3    11-13 2     4-look 3     0    0.9,1,1        2311600852 Hot on your heels
22  grid8_8  blue   brown  door   2    11-13 2     4-look 4     1    1,1,0.8        80190152   Zigzag
23  grid8_8  chess  orange stairs 3    12-14 2     4-look 4     2    0.8,0.9,1      20931202   Nowhere to hide
24  grid8_8  wooden yellow door   2    12-14 2     4-look 5     0    1,0.8,0.9      3151804014 The maze
25  grid8_8  blue   orange stairs 3    12-14 2     4-look 5     2    0.9,0.85,0.8   1874649474 Morvath's cellar
26  grid9_9  chess  brown  door   1    13-15 2     4-look 5     0    0.85,1,0.8     619064217  The vault
27  grid9_9  wooden orange stairs 2    13-15 2     none   5     2    1,0.9,0.7      2765084943 Round and round
28  grid9_9  blue   yellow door   2    13-15 2     4-look 5     0    0.8,0.8,1      2991498054 The labyrinth
29  grid9_9  chess  orange stairs 3    14-16 2     none   5     3    1,0.75,0.8     3611929507 Quick feet
30  grid9_9  wooden brown  door   2    14-16 1     4-look 6     0    0.9,1,0.9      1518873289 Not a move to spare
31  grid9_9  blue   orange stairs 3    14-16 2     none   6     2    1,0.9,1        3869894249 The catacombs
32  grid9_9  chess  yellow door   2    15-17 1     none   6     0    0.85,0.9,0.85  2124222686 Every swipe counts
33  grid9_9  wooden orange stairs 3    15-17 2     none   6     3    1,0.8,0.75     3781347674 The deep halls
34  grid9_9  blue   brown  door   2    15-17 1     none   6     0    0.8,0.95,1     3413527556 Almost out
35  grid9_9  chess  yellow stairs 3    16-18 1     none   7     3    1,0.7,0.7      563463236  Morvath's lair
EOF
)

plan="$(mktemp)"
trap 'rm -f "$plan"' EXIT
# The plan levelcheck reads is the table without its seed column.
awk '{ $13 = ""; print }' <<< "$levels" > "$plan"

if [ -n "$search" ]; then
  exec "$levelcheck" generate --plan "$plan" --time "$search" --iterations "$iterations" --seed "$searchSeed" \
    --out-dir "$here/assets/levels"
fi

status=0
while read -r n _ _ _ _ _ _ _ _ _ _ _ seed _; do
  [ -z "$n" ] && continue
  if [ "$seed" = "0" ]; then
    echo "level $n: no seed recorded yet (run with --search)" >&2
    status=1
    continue
  fi
  # A seed ending in "a" is a climb that kept away from the other levels' winning lines (--avoid).
  avoid=()
  if [ "${seed%a}" != "$seed" ]; then
    seed="${seed%a}"
    avoid=(--avoid)
  fi
  "$levelcheck" generate --plan "$plan" --levels "$n" --level-seed "$seed" --iterations "$iterations" "${avoid[@]}" \
    --out-dir "$here/assets/levels" || status=1
done <<< "$levels"
exit $status
