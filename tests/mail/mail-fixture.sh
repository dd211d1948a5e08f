#!/usr/bin/env bash
# Starts or stops the loopback servers the mailbox tests read: a private
# dovecot POP3 server over the test mailboxes (mailboxes.py) and a web page
# for the connectivity probe.
#   mail-fixture.sh start DIR   builds DIR afresh, starts both, writes DIR/servers.env
#   mail-fixture.sh stop DIR    stops them (only the processes it started)
# DIR/servers.env holds CSB_TEST_POP3_PORT and CSB_TEST_PROBE_PORT. The servers'
# own files live in a fresh folder under /tmp (DIR/state points there), which
# dovecot's users can reach wherever DIR is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=${CSB_PYTHON3:-/usr/bin/python3}
action=${1:?usage: mail-fixture.sh start|stop DIR}
dir=${2:?usage: mail-fixture.sh start|stop DIR}

stop() {
  [[ -L $dir/state ]] || return 0
  local home
  home=$(readlink "$dir/state")
  if [[ -f $home/probe.pid ]]; then
    kill "$(cat "$home/probe.pid")" 2>/dev/null || true
  fi
  if [[ -f $home/run/master.pid ]]; then
    local pid
    pid=$(cat "$home/run/master.pid")
    kill "$pid" 2>/dev/null || true
    # dovecot takes a few seconds to wind down its children.
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$home" "$dir/state"
}

free_port() {
  "$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() {
  for _ in $(seq 1 100); do
    if "$python" -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()' \
        "$1" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "mail-fixture: nothing answers on port $1" >&2
  return 1
}

case $action in
  stop)
    stop
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: mail-fixture.sh start|stop DIR" >&2
    exit 2
    ;;
esac

command -v dovecot >/dev/null || { echo "mail-fixture: dovecot is not installed (tools/setup.sh)" >&2; exit 1; }
stop
rm -rf "$dir"
mkdir -p "$dir"
home=$(mktemp -d "${TMPDIR:-/tmp}/csb-mail.XXXXXX")
ln -s "$home" "$dir/state"
# dovecot's own users must reach the users file and the mailboxes.
chmod 0755 "$home"
mkdir -p "$home"/{run,state,web}
"$python" "$here/mailboxes.py" "$home"

pop3_port=$(free_port)
probe_port=$(free_port)
if [[ $(id -u) -eq 0 ]]; then
  chown root:dovecot "$home/users"
  chmod 0640 "$home/users"
  chown -R nobody:nogroup "$home/mail"
  owner="uid=nobody gid=nogroup"
  as_user=""
else
  # Without root, every dovecot process runs as the caller.
  me=$(id -un)
  owner="uid=$(id -u) gid=$(id -g)"
  as_user="default_internal_user = $me
default_login_user = $me
service pop3-login {
  chroot =
}
service anvil {
  chroot =
}
service imap-login {
  chroot =
}"
fi

cat >"$home/dovecot.conf" <<CONF
instance_name = caisuanbao-test-$(echo "$home" | cksum | cut -d' ' -f1)
base_dir = $home/run
state_dir = $home/state
log_path = $home/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain login
auth_failure_delay = 0
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $home/users
}
userdb {
  driver = static
  args = $owner home=$home/mail/%u
}
mail_location = maildir:~/Maildir
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $pop3_port
  }
}
$as_user
CONF

# dovecot keeps the caller's standard error open; a pipe there would never end.
dovecot -c "$home/dovecot.conf" </dev/null >/dev/null 2>>"$home/dovecot.log"

printf 'caisuanbao\n' >"$home/web/index.html"
(cd "$home/web" && exec "$python" -m http.server "$probe_port" --bind 127.0.0.1 </dev/null >/dev/null 2>&1) &
echo $! >"$home/probe.pid"

wait_for_port "$pop3_port" || { cat "$home/dovecot.log" >&2; stop; exit 1; }
wait_for_port "$probe_port" || { stop; exit 1; }
printf 'CSB_TEST_POP3_PORT=%s\nCSB_TEST_PROBE_PORT=%s\n' "$pop3_port" "$probe_port" >"$dir/servers.env"
