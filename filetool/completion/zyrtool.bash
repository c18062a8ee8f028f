# bash completion for zyrtool: commands, options, and team keys from
# `zyrtool list` of the game directory named by -C/--dir.
_zyrtool() {
  local cur prev words cword
  _init_completion || return

  local dir=. i command=
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -C | --dir) dir=${words[i + 1]}; ((i++)) ;;
      -*) ;;
      *) [[ -z $command ]] && command=${words[i]} ;;
    esac
  done

  case $prev in
    -C | --dir) _filedir -d; return ;;
    -o) _filedir; return ;;
    --format) COMPREPLY=($(compgen -W 'json csv' -- "$cur")); return ;;
    --table) COMPREPLY=($(compgen -W 'batters pitchers' -- "$cur")); return ;;
    --league) COMPREPLY=($(compgen -W 'A B C D' -- "$cur")); return ;;
    --as) COMPREPLY=($(compgen -W "$(zyrtool -C "$dir" list 2>/dev/null | cut -d' ' -f1)" -- "$cur")); return ;;
  esac

  local global='-C --dir -q --quiet -h --help --version'
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "list check show export import diff history undo unsaved site help $global" -- "$cur"))
    return
  fi
  local keys
  case $command in
    list | check) COMPREPLY=($(compgen -W '--json -h --help' -- "$cur")) ;;
    show | history)
      keys=$(zyrtool -C "$dir" list 2>/dev/null | cut -d' ' -f1)
      COMPREPLY=($(compgen -W "$keys -h --help" -- "$cur")) ;;
    export)
      keys=$(zyrtool -C "$dir" list 2>/dev/null | cut -d' ' -f1)
      COMPREPLY=($(compgen -W "$keys --all --league --format --table -o -h --help" -- "$cur")) ;;
    import)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--as --dry-run -h --help' -- "$cur"))
      else
        _filedir '@(json|csv|JSON|CSV)'
      fi ;;
    diff)
      keys=$(zyrtool -C "$dir" list 2>/dev/null | cut -d' ' -f1)
      COMPREPLY=($(compgen -W "$keys" -- "$cur"))
      _filedir '@(json|csv|JSON|CSV)' ;;
    undo) COMPREPLY=($(compgen -W "--force --dry-run -h --help" -- "$cur")) ;;
    unsaved) COMPREPLY=($(compgen -W '-o -h --help' -- "$cur")) ;;
    site) COMPREPLY=($(compgen -W '-o -h --help' -- "$cur")) ;;
    help) COMPREPLY=($(compgen -W 'list check show export import diff history undo unsaved site' -- "$cur")) ;;
  esac
}
complete -F _zyrtool zyrtool
