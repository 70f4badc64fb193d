#!/bin/sh
# A private PostgreSQL server for the tests.
#
#   pg-server.sh start DIR   makes a server in DIR (initdb) unless DIR holds one,
#                            starts it and writes its connection URI to DIR/uri
#   pg-server.sh halt DIR    stops it and keeps its data (start brings it back)
#   pg-server.sh stop DIR    stops it and removes DIR
#
# The server listens only on a Unix socket in DIR (no TCP port), trusts its
# local users and holds a database "tavolin"; the URI connects to it as the
# superuser "postgres". Run as root, the server runs as the user postgres;
# when that user cannot reach DIR (a clone in a private temporary folder),
# the server's data and socket go to a folder of its own under /tmp, which
# DIR/home names and stop removes.
# Exits 77, saying why, when the server cannot be had here (no packages).
set -eu

usage() {
    echo "usage: $0 start|halt|stop DIR" >&2
    exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2
case $action in start | halt | stop) ;; *) usage ;; esac

skip() {
    echo "skipped: $*"
    exit 77
}

# The newest server installed (Debian's postgresql-NN).
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    [ "$action" = start ] || exit 0
    skip "no PostgreSQL server here (install the package postgresql: ./test does)"
fi

# The server refuses to run as root.
as_server=""
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || skip "running as root and there is no user postgres to run the server"
    as_server="runuser -u postgres --"
fi

# Where the server's data and socket are: DIR, or the folder DIR/home names.
home=$dir
[ -f "$dir/home" ] && home=$(cat "$dir/home")

running() {
    [ -f "$home/data/PG_VERSION" ] && $as_server "$bin/pg_ctl" status -D "$home/data" >/dev/null 2>&1
}

case $action in
halt)
    running && $as_server "$bin/pg_ctl" stop -D "$home/data" -m fast -w >/dev/null
    exit 0
    ;;
stop)
    running && $as_server "$bin/pg_ctl" stop -D "$home/data" -m fast -w >/dev/null
    [ "$home" != "$dir" ] && rm -rf "$home"
    rm -rf "$dir"
    exit 0
    ;;
esac

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[ -f "$dir/home" ] || home=$dir
if [ -n "$as_server" ] && [ "$home" = "$dir" ]; then
    chown postgres "$dir"
    if ! $as_server test -w "$dir"; then
        home=$(mktemp -d /tmp/tav-pg.XXXXXX)
        chown postgres "$home"
        echo "$home" >"$dir/home"
    fi
fi
if [ "$home" != "$dir" ] && [ ! -d "$home" ]; then
    mkdir -p "$home"
    chown postgres "$home"
fi
# A socket's path holds at most 107 bytes.
[ ${#home} -le 80 ] || skip "the folder $home is too long a path for the server's socket"

if [ ! -f "$home/data/PG_VERSION" ]; then
    rm -rf "$home/data"
    if ! $as_server "$bin/initdb" -D "$home/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
        >"$home/initdb.log" 2>&1; then
        cat "$home/initdb.log" >&2
        exit 1
    fi
    # Only the socket in DIR; fsync off, since nothing here outlives the tests.
    cat >>"$home/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$home'
fsync = off
full_page_writes = off
EOF
fi

if ! running; then
    if ! $as_server "$bin/pg_ctl" start -D "$home/data" -l "$home/server.log" -w -t 60 >/dev/null; then
        cat "$home/server.log" >&2
        exit 1
    fi
fi

if [ -z "$("$bin/psql" -h "$home" -U postgres -d postgres -XtAc \
    "SELECT 1 FROM pg_database WHERE datname = 'tavolin'")" ]; then
    "$bin/psql" -h "$home" -U postgres -d postgres -Xqc "CREATE DATABASE tavolin" >/dev/null
fi
echo "postgresql:///tavolin?host=$home&user=postgres" >"$dir/uri"
echo "PostgreSQL $("$bin/pg_ctl" --version | awk "{ print \$3 }") on $home"
