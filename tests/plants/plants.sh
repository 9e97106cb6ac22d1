#!/usr/bin/env bash
# tests/plants/plants.sh [NAME...] | -h | --help: checks that the suite catches faults on purpose. Each plant
# (all of them, or those named) is put in turn into a scratch copy of the working tree
# (build/plants/tree; the working tree itself is never touched), and ./test.sh runs there on the
# entries the plant names. A plant is caught when ./test.sh exits non-zero and its output names
# what failed: every pattern the plant expects matches a line of it, none it rejects does. Each
# run's output is kept in build/plants/NAME.out. Exits 1 when any plant was not caught or could
# not be put in.
#
# A plant is either a folder, tests/plants/NAME/, holding plant.conf (bash, sourced) and the fault
# itself: files/, copied over the tree (files/tests/x/y.cpp becomes tests/x/y.cpp), and/or
# *.patch, applied with `git apply`; or a patch alone, tests/plants/NAME.patch (as `git diff` or
# `git format-patch` writes it, paths from the tree's top), applied so. plant.conf sets
#   about    one line: what the fault is
#   args     ./test.sh's arguments, i.e. ctest's selection: args=(-R '^whole\.velm_tests_wire$')
#   targets  the build targets those entries need (test.sh's VELM_BUILD_TARGETS); empty: all
#   expect   extended regular expressions, each matching some line of ./test.sh's output
#   reject   extended regular expressions no line may match (optional)
#   env      NAME=VALUE settings for the run (optional)
# A patch alone is a fault the random-press run must find: it runs the entries labelled monkey
# (velm_script's seeds and its watch's own checks) and expects ./test.sh to name a failed seed
# entry (monkey.START.SEED); a NAME.conf beside it, should one exist, sets other values.
# The first run builds the scratch tree's targets from nothing; later runs build only what the
# plants and the working tree's changes since touched. VELM_JOBS as for ./test.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/build/plants"
tree="$out/tree"

# The scratch tree gets the working tree's files (tracked, and untracked ones git does not
# ignore), copied only where they differ, so that its build redoes only what changed; a copied
# file gets a new time (a plant's file put back must be newer than the object built from it).
# Anything else in it, but its build folder, goes.
sync_tree() {
  (cd "$root" && git ls-files -z -c -o --exclude-standard) | python3 -c '
import os, shutil, sys
root, tree = sys.argv[1], sys.argv[2]
wanted = set(p for p in sys.stdin.buffer.read().decode().split("\0") if p)
for rel in sorted(wanted):
    src, dst = os.path.join(root, rel), os.path.join(tree, rel)
    if not os.path.lexists(src):
        continue
    if os.path.islink(src):
        if not os.path.islink(dst) or os.readlink(dst) != os.readlink(src):
            if os.path.lexists(dst):
                os.remove(dst)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            os.symlink(os.readlink(src), dst)
        continue
    if os.path.isfile(dst) and not os.path.islink(dst) and os.path.getsize(dst) == os.path.getsize(src):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                continue
    if os.path.lexists(dst):
        os.remove(dst)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)
    shutil.copymode(src, dst)
folders = []
for top, dirs, files in os.walk(tree):
    rel_top = os.path.relpath(top, tree)
    if rel_top == ".":
        dirs[:] = [d for d in dirs if d not in ("build", ".git")]
    else:
        folders.append(top)
    for leaf in files:
        rel = os.path.normpath(os.path.join(rel_top, leaf))
        if rel not in wanted:
            os.remove(os.path.join(top, leaf))
for top in sorted(folders, reverse=True):
    if not os.listdir(top):
        os.rmdir(top)
' "$root" "$tree"
}

# Applies the patch $1 to the scratch tree. git is kept from taking the tree, which lies inside
# the working tree's build folder, for a folder of the working tree's repository.
apply_patch() {
  GIT_CEILING_DIRECTORIES="$out" git -C "$tree" apply --whitespace=nowarn "$1"
}

# Puts plant $1 into the scratch tree; fails when a patch does not apply.
plant() {
  local dir="$here/$1" patch
  if [ -f "$here/$1.patch" ]; then
    apply_patch "$here/$1.patch"
    return
  fi
  if [ -d "$dir/files" ]; then
    (cd "$dir/files" && find . -type f -print0) | while IFS= read -r -d '' file; do
      mkdir -p "$tree/$(dirname "$file")"
      cp "$dir/files/$file" "$tree/$file"
    done
  fi
  for patch in "$dir"/*.patch; do
    [ -e "$patch" ] || continue
    apply_patch "$patch" || return 1
  done
}

# Every plant there is: folders with plant.conf, and patches alone.
all_plants() {
  local conf
  for conf in "$here"/*/plant.conf "$here"/*.patch; do
    [ -e "$conf" ] || continue
    case "$conf" in
      *.patch) basename -- "$conf" .patch ;;
      *) basename -- "$(dirname -- "$conf")" ;;
    esac
  done
}

# Reads plant $1's settings into about, args, targets, expect, reject and env.
read_plant() {
  about="" args=() targets=() expect=() reject=() env=()
  if [ -f "$here/$1.patch" ]; then
    about="the patch $1.patch, which the random-press run must find"
    args=(-L monkey)
    targets=(velm_script)
    expect=('^  monkey\.[a-z_]+\.[0-9]+ \((Failed|Timeout)\)')
    if [ -f "$here/$1.conf" ]; then
      # shellcheck source=/dev/null
      source "$here/$1.conf"
    fi
  else
    # shellcheck source=/dev/null
    source "$here/$1/plant.conf"
  fi
}

usage() {
  cat <<'USAGE'
usage: tests/plants/plants.sh [NAME...]
       tests/plants/plants.sh -h | --help

Puts each plant named (all of them when none is named), a fault put in on purpose, into a scratch
copy of the working tree (build/plants/tree; the working tree is never touched), runs ./test.sh
there on the entries the plant names, and checks that the run fails naming what the plant expects.
Each run's output is kept in build/plants/NAME.out. Exits 0 when every plant was caught, 1 when one
was not caught or could not be put in, 2 on a wrong command line. VELM_JOBS as for ./test.sh.
tests/README.md ("Plants") tells how to write one.

The plants:
USAGE
  local name
  while read -r name; do
    read_plant "$name"
    printf '  %-22s %s\n' "$name" "$about"
  done < <(all_plants)
}

# A plant may be named as its folder or patch is (hang, hang/, dead_tip_ok.patch); every name is
# checked before anything is built.
names=()
for arg in "$@"; do
  case "$arg" in
    -h | --help)
      usage
      exit 0
      ;;
    -*)
      echo "plants.sh: unknown option $arg (see plants.sh --help)" >&2
      exit 2
      ;;
  esac
  name="${arg%/}"
  names+=("$(basename -- "${name%.patch}")")
done
known=$(all_plants)
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names <<<"$known"
fi
for name in "${names[@]}"; do
  if [ -f "$here/$name.patch" ] && [ -d "$here/$name" ]; then
    echo "plants.sh: tests/plants/$name is both a folder and a patch; keep one" >&2
    exit 2
  fi
  if ! grep -qxF -- "$name" <<<"$known"; then
    echo "plants.sh: no plant named '$name' (neither tests/plants/$name/plant.conf nor" \
      "tests/plants/$name.patch); the plants are: ${known//$'\n'/ } (plants.sh --help says more)" >&2
    exit 2
  fi
done
mkdir -p "$tree"
missed=()
for name in "${names[@]}"; do
  read_plant "$name"
  echo "== plant $name: $about"
  sync_tree
  if ! plant "$name"; then
    echo "plant $name: NOT PUT IN: its patch does not apply to the working tree's files"
    missed+=("$name")
    continue
  fi
  started=$SECONDS
  rc=0
  (cd "$tree" && env "${env[@]}" VELM_BUILD_TARGETS="${targets[*]}" ./test.sh "${args[@]}") \
    >"$out/$name.out" 2>&1 || rc=$?
  verdict=caught
  if [ "$rc" = 0 ]; then
    verdict="NOT CAUGHT: ./test.sh exited 0"
  fi
  for pattern in "${expect[@]}"; do
    if ! grep -Eq -- "$pattern" "$out/$name.out"; then
      verdict="NOT CAUGHT: no line matches '$pattern'"
      break
    fi
  done
  for pattern in "${reject[@]}"; do
    if grep -Eq -- "$pattern" "$out/$name.out"; then
      verdict="NOT CAUGHT: a line matches '$pattern', which it must not"
      break
    fi
  done
  echo "plant $name: $verdict (./test.sh exit $rc, $((SECONDS - started)) s; output: $out/$name.out)"
  for pattern in "${expect[@]}"; do
    grep -E -m 1 -- "$pattern" "$out/$name.out" | sed 's/^/    /' || true
  done
  [ "$verdict" = caught ] || missed+=("$name")
done
sync_tree
if [ ${#missed[@]} -gt 0 ]; then
  echo "plants.sh: ${#missed[@]} of ${#names[@]} plants not caught or not put in: ${missed[*]}"
  exit 1
fi
echo "plants.sh: all ${#names[@]} plants caught"
