#!/usr/bin/env bash
# The shell completions offer every option that `vesperon --help` lists and no other, files
# after --execute and --play (and for everything after the file of --execute, which belongs to
# that program), and nothing where a duration, a time or a level is typed.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}"
completions="$(cd "$(dirname "$0")/../dist/linux/completions" && pwd)"
cd "$VESPERON_TEST_TMP"
touch backup.sh fanfare.ogg

failed=0 passed=0
check() { # NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "PASS $1"; passed=$((passed + 1))
  else
    echo "FAIL $1"; diff <(echo "$2") <(echo "$3") | sed 's/^/  /'; failed=$((failed + 1))
  fi
}

# The options of the help, one per line, sorted: "  -h, --help", "    --cpu PERCENT", "  -auto".
options=$("$VESPERON_BINARY" --help | grep -E '^ +-' | sed -E 's/^ +//; s/ {2,}.*//; s/ [A-Z[].*//' \
  | tr ',' '\n' | sed 's/^ *//' | sort)
[ -n "$options" ] || { echo "FAIL: no options in the help"; exit 1; }

# bash: the completion function run on the words typed so far ("" is the word being typed).
bash_complete() {
  bash -c 'source "$1"; shift; COMP_WORDS=(vesperon "$@"); COMP_CWORD=$#; _vesperon
    printf "%s\n" "${COMPREPLY[@]}" | sort' bash "$completions/vesperon.bash" "$@"
}
check "bash: the help's options" "$options" "$(bash_complete '')"
check "bash: one option from its start" "--shutdown" "$(bash_complete --sh)"
check "bash: files after --play" "fanfare.ogg" "$(bash_complete --in 1h --play fan)"
check "bash: files after --execute" "backup.sh" "$(bash_complete --execute back)"
check "bash: the program's own arguments" "backup.sh" "$(bash_complete --execute x --quiet back)"
check "bash: no offer for a duration" "" "$(bash_complete --in '')"

# fish and zsh are only asked where they are installed (a distribution's build has neither).
if command -v fish >/dev/null 2>&1; then
  # fish: its own completion engine, asked without a terminal.
  fish_complete() {
    fish --no-config -c "source '$completions/vesperon.fish'; complete -C '$1'" | cut -f1 | sort
  }
  check "fish: the help's options" "$options" \
    "$( (fish_complete 'vesperon --'; fish_complete 'vesperon -') | sort -u)"
  check "fish: one option from its start" "--shutdown" "$(fish_complete 'vesperon --sh')"
  check "fish: files after --play" "fanfare.ogg" "$(fish_complete 'vesperon --play fan')"
  check "fish: the program's own arguments" "backup.sh" \
    "$(fish_complete 'vesperon --execute x --quiet back')"
  check "fish: no offer for a duration" "" "$(fish_complete 'vesperon --in ')"
else
  echo "SKIP fish: not installed here"
fi

if command -v zsh >/dev/null 2>&1; then
  # zsh: read without errors, and naming each of the help's options.
  if zsh -n "$completions/_vesperon"; then
    echo "PASS zsh: reads"; passed=$((passed + 1))
  else
    echo "FAIL zsh: does not read"; failed=$((failed + 1))
  fi
else
  echo "SKIP zsh: not installed here, so not read"
fi
zsh_options=$(grep -oE '(\(- \*\)|\))"?(\{[^}]*\}|-[-a-z]+)' "$completions/_vesperon" \
  | sed -E 's/^\(- \*\)|^\)//; s/^"//; s/[{}]//g' | tr ',' '\n' | sort -u)
check "zsh: the help's options" "$options" "$zsh_options"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
