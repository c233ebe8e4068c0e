# bash completion for vesperon                                  -*- shell-script -*-

_vesperon()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i
    # Everything after the file of --execute is that program's own.
    for ((i = 1; i < COMP_CWORD - 1; i++)); do
        if [[ ${COMP_WORDS[i]} == --execute ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
        fi
    done
    case $prev in
        --execute | --play)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --in | --at | --when-idle | --when-away | --cpu | --net | --preset)
            # A duration, a clock time, a level or a preset's name: nothing to offer.
            return
            ;;
        --when-exits)
            COMPREPLY=($(compgen -W "$(ps -u "$(id -u)" -o pid= 2>/dev/null)" -- "$cur"))
            return
            ;;
        --when-exits-name)
            COMPREPLY=($(compgen -W "$(ps -u "$(id -u)" -o comm= 2>/dev/null | sort -u)" -- "$cur"))
            return
            ;;
    esac
    COMPREPLY=($(compgen -W '--shutdown --restart --sleep --hibernate --lock --logoff
        --execute --play --in --at --when-idle --cpu --net --when-away --when-exits --when-exits-name
        --preset --hidden --replace --status --cancel -auto
        -h --help --version' -- "$cur"))
}
complete -F _vesperon vesperon
