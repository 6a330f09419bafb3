#!/usr/bin/env bash
# A private Firebird 3 SuperServer for the tests that need several connections
# from several processes: bound to 127.0.0.1 on a port of its own, with its own
# configuration, security database and lock files, SYSDBA / plumtrove.
#
#   firebird-server.sh start|stop|status [DIR]
#
# DIR (default /tmp/halfatura-fbserver) holds everything the server owns.
# HAL_FB_PORT chooses the port (default 3057). A hall's shared server is the
# system-wide one instead; see README.md.
set -euo pipefail

cmd=${1:-status}
dir=${2:-/tmp/halfatura-fbserver}
port=${HAL_FB_PORT:-3057}
password=plumtrove
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
server=/usr/sbin/firebird
pidfile="$dir/server.pid"

running() {
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

prepare() {
  mkdir -p "$dir/lock" "$dir/tmp"
  cat >"$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
UdfAccess = None
CONF
  ln -sf "$fbroot/firebird.msg" "$dir/firebird.msg"
  ln -sf "$fbroot/plugins.conf" "$dir/plugins.conf"
  # The engine refuses modules reached through a link out of its root: copy intl.
  rm -rf "$dir/intl" && cp -r "$fbroot/intl" "$dir/intl"
  for sub in plugins lib UDF; do ln -sfn "$fbroot/$sub" "$dir/$sub"; done
  : >"$dir/databases.conf"
  if [ ! -f "$dir/security3.fdb" ]; then
    # A security database of our own, with SYSDBA's password set before the
    # server ever listens.
    printf "create database '%s' user 'SYSDBA';\n" "$dir/security3.fdb" |
      FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" isql-fb -q >/dev/null
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
      FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null
  fi
}

case "$cmd" in
start)
  if running; then
    echo "firebird-server: already running (pid $(cat "$pidfile"), port $port)"
    exit 0
  fi
  [ -x "$server" ] || { echo "firebird-server: $server is missing (firebird3.0-server)" >&2; exit 1; }
  if listening; then
    echo "firebird-server: port $port is taken by another program" >&2
    exit 1
  fi
  prepare
  FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
    setsid "$server" >"$dir/server.out" 2>&1 </dev/null &
  echo $! >"$pidfile"
  for _ in $(seq 1 100); do
    if listening; then
      echo "firebird-server: listening on 127.0.0.1:$port (pid $(cat "$pidfile"))"
      exit 0
    fi
    running || break
    sleep 0.1
  done
  echo "firebird-server: did not start; see $dir/server.out" >&2
  cat "$dir/server.out" >&2 || true
  exit 1
  ;;
stop)
  if running; then
    pid=$(cat "$pidfile")
    kill "$pid"
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
  echo "firebird-server: stopped"
  ;;
status)
  if running && listening; then
    echo "firebird-server: running (pid $(cat "$pidfile"), port $port)"
  else
    echo "firebird-server: not running"
    exit 3
  fi
  ;;
*)
  echo "usage: $0 start|stop|status [DIR]" >&2
  exit 2
  ;;
esac
