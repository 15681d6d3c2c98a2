# Sourced by the bench scripts: CPU time and wake-ups (voluntary switches: the times a thread
# slept and was woken) of a whole process over a time, counted thread by thread.

# process_sample PID: one line per thread, "tid:start-time cpu-ns wake-ups name". The start
# time tells a thread from a later one given the same id.
# A thread that ends while it is read is left out of that sample: counting it as zero would
# take its whole time off the total.
process_sample() {
  local t stat rest cpu wake name
  for t in /proc/"$1"/task/*; do
    read -r stat 2>/dev/null <"$t/stat" || continue
    rest=${stat##*) }
    set -- $rest
    read -r cpu _ 2>/dev/null <"$t/schedstat" || continue
    wake=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null)
    name=$(tr ' ' _ 2>/dev/null <"$t/comm")
    [ -n "$wake" ] && [ -n "$name" ] || continue
    echo "${t##*/}:${20} $cpu $wake $name"
  done
}

# process_counts PID SECONDS FOLDER: samples PID every second; prints "cpu-ns wake-ups" over
# the time and writes every thread that ran or woke to FOLDER/threads, one line each (name and
# thread id), the most wake-ups first. A thread that began between two samples counts from
# zero; one that ended loses at most its last second.
process_counts() {
  local pid=$1 seconds=$2 folder=$3 i
  process_sample "$pid" >"$folder/s0"
  for i in $(seq 1 "$seconds"); do
    sleep 1
    process_sample "$pid" >"$folder/s$i"
  done
  for i in $(seq 1 "$seconds"); do
    awk 'NR == FNR { cpu[$1] = $2; wake[$1] = $3; next }
         { split($1, id, ":"); print $4 "/" id[1], $2 - cpu[$1], $3 - wake[$1] }' \
      "$folder/s$((i - 1))" "$folder/s$i"
  done | awk '{ c[$1] += $2; w[$1] += $3; tc += $2; tw += $3 }
              END { printf "%.0f %.0f\n", tc, tw
                    for (n in w) if (w[n] > 0 || c[n] > 0)
                      printf "  %-24s %8.3f ms CPU %5d wake-ups\n", n, c[n] / 1e6, w[n] > "/dev/stderr" }' \
    2>"$folder/threads"
  sort -k5 -nr "$folder/threads" -o "$folder/threads"
}
