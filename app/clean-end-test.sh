#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program as "结束" does: exit 0, the serial lock files
# of the ports it had open removed. Runs the factory demo with its port opened.
set -u
program=$1
locks=/var/lock
for sig in TERM INT HUP; do
  QT_QPA_PLATFORM=offscreen "$program" --demo --open-port >/dev/null 2>&1 &
  pid=$!
  # Wait (bounded) until the program holds a lock file: its first line is the holder's pid.
  held=""
  for _ in $(seq 50); do
    held=$(cd "$locks" && for f in LCK..*; do
      [ -f "$f" ] && [ "$(head -n 1 "$f" | tr -d ' ')" = "$pid" ] && echo "$f"
    done)
    [ -n "$held" ] && break
    sleep 0.1
  done
  if [ -z "$held" ]; then echo "SIG$sig: no lock file appeared"; kill -KILL $pid; exit 1; fi
  kill -s "$sig" $pid
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  if kill -0 $pid 2>/dev/null; then echo "SIG$sig: still running"; kill -KILL $pid; exit 1; fi
  wait $pid
  rc=$?
  [ $rc -eq 0 ] || { echo "SIG$sig: exit $rc"; (cd "$locks" && rm -f $held); exit 1; }
  # Left behind: the file still names this program. Once it has gone, another test running
  # at the same time may take the same pseudo-terminal number and lock it under its own pid.
  for f in $held; do
    if [ -e "$locks/$f" ] && [ "$(head -n 1 "$locks/$f" 2>/dev/null | tr -d ' ')" = "$pid" ]; then
      echo "SIG$sig: $f left behind"; rm -f "$locks/$f"; exit 1
    fi
  done
done
echo "clean ends on TERM, INT, HUP"
