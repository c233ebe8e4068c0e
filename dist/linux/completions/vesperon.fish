# fish completion for vesperon

# Everything after the file of --execute is that program's own.
function __vesperon_after_execute_file
    set -l words (commandline -opc)
    set -l index (contains -i -- --execute $words)
    and test (count $words) -gt $index
end

complete -c vesperon -f
complete -c vesperon -n __vesperon_after_execute_file -F
complete -c vesperon -n 'not __vesperon_after_execute_file' -l shutdown -d 'Shut the computer down'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l restart -d 'Restart the computer'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l sleep -d 'Suspend to memory'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l hibernate -d 'Suspend to disk'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l lock -d 'Lock the session'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l logoff -d 'Log off'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l execute -r -F -d 'Open a file, or start it with the arguments that follow'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l play -r -F -d 'Play a sound file'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l in -x -d 'After a duration (90, 45m, 1h30m, 2d, 01:30:00)'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l at -x -d 'When the clock shows a time'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l when-idle -x -d 'Once the machine stayed idle for a duration'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l when-away -x -d 'Once nobody used the keys or the pointer for a duration'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l when-exits -x -a '(__fish_complete_pids)' -d 'One minute after a process has ended'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l when-exits-name -x -a '(__fish_complete_proc)' -d 'One minute after every program of yours of that name has ended'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l preset -x -d 'Start a preset saved in the window'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l cpu -x -d 'Idle means processor load below a percentage'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l net -x -d 'Idle means network load below a percentage'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l hidden -d 'Start in the tray'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l replace -d 'The run given takes the place of the one that is on'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l status -d "Print the running Vesperon's state"
complete -c vesperon -n 'not __vesperon_after_execute_file' -l cancel -d "Stop the running Vesperon's run"
complete -c vesperon -n 'not __vesperon_after_execute_file' -o auto -d "Start the window's stored choices at once"
complete -c vesperon -n 'not __vesperon_after_execute_file' -s h -l help -d 'Print the help'
complete -c vesperon -n 'not __vesperon_after_execute_file' -l version -d 'Print the version'
