# Sourced by play.sh: the programs' own dated logs (one file a day beside
# each program, "log-PROGRAM/YYYY-MM-DD.log") also hold every earlier run of
# the day. dated_logs_mark notes where each file ends before a run;
# dated_logs_collect appends to LOGS/PROGRAM-dated.log only what the run
# added after that mark (a file begun during the run, whole).
#
#   dated_logs_mark MARKFILE STAGE PROGRAM...
#   dated_logs_collect MARKFILE STAGE LOGS PROGRAM...

dated_logs_mark() {
  local mark=$1 stage=$2 program file
  shift 2
  : >"$mark"
  for program in "$@"; do
    for file in "$stage/$program/log-$program"/*; do
      [ -f "$file" ] && printf '%s %s\n' "$(stat -c %s "$file")" "$file" >>"$mark"
    done
  done
  return 0
}

dated_logs_collect() {
  local mark=$1 stage=$2 logs=$3 program file before now
  shift 3
  for program in "$@"; do
    for file in "$stage/$program/log-$program"/*; do
      [ -f "$file" ] || continue
      before=$(awk -v f="$file" 'substr($0, index($0, " ") + 1) == f { print $1 }' "$mark" 2>/dev/null)
      before=${before:-0}
      now=$(stat -c %s "$file")
      # A file that shrank was started anew: all of it is this run's.
      ((now >= before)) || before=0
      ((now > before)) || continue
      tail -c +"$((before + 1))" "$file" >>"$logs/$program-dated.log"
    done
  done
  return 0
}
