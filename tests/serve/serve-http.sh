#!/bin/sh
# tavolin serve as a person's browser, and a stranger's, meet it over HTTP:
# an invitation made by tavolin invite answered once and refused the second
# time; unknown, answered and expired links, "..", and an escaped slash all
# given the same page; every response headed against framing and outside
# content; too many failed look-ups refused (429); a 10 MB body refused
# unread (413); no token in the log; a key others may read refused; HTTPS
# where openssl can make a certificate; SIGTERM ends it with status 0.
#   serve-http.sh TAVOLIN
set -u
tavolin=$1
work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/bin" "$work/office"
cp "$tavolin" "$work/bin/tavolin"
ln -s "$(dirname "$tavolin")/share" "$work/bin/share"
tavolin="$work/bin/tavolin"
cd "$work/office" || exit 1
unset windir
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# Starts the server on a free port, its log in $1: sets server and base.
start() {
    log=$1
    shift
    "$tavolin" serve --listen 127.0.0.1:0 >"$log" 2>"$log.err" &
    server=$!
    base=""
    for _ in $(seq 100); do
        base=$(sed -n 's/^tavolin serve: listening on \(https*:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$log")
        [ -n "$base" ] && return 0
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    fail "the server did not start"
    cat "$log" "$log.err"
    exit 1
}

# ask NAME CURL-ARGUMENTS...: the status in NAME.status, the headers in
# NAME.headers, the body in NAME.body.
ask() {
    name=$1
    shift
    curl -s --path-as-is -o "$name.body" -D "$name.headers" -w '%{http_code}' "$@" >"$name.status"
}

# An invitation's token and the key its file is kept under.
invite() {
    link=$("$tavolin" invite "$1" --form primary --name "JOHN DOE") || fail "invite $1"
    echo "${link##*/answer/}"
}
keyOf() {
    printf '%s' "$1" | sha256sum | cut -d' ' -f1
}

live=$(invite 123456789)
used=$(invite 123456780)
expired=$(invite 123456781)
sed -i 's/^expires=.*/expires=2001-01-01/' "Invitations/$(keyOf "$expired")"
start serve.log

# The person: the instructions, then the answers, once.
ask start "$base/answer/$used"
[ "$(cat start.status)" = 200 ] || fail "a live link: status $(cat start.status)"
grep -q 'Hello, John\.' start.body || fail "the greeting"
check=$(sed -n 's/.*name="check" value="\([0-9a-f]*\)".*/\1/p' start.body | head -1)
answers=$(printf '%040d' 0 | tr 0 3)
finish="check=$check&answers=$answers&at=review&go=finish"
ask finish "$base/answer/$used" --data "$finish"
[ "$(cat finish.status)" = 200 ] || fail "Finish: status $(cat finish.status)"
grep -q 'Thank you\.' finish.body || fail "Finish: no thanks"
grep -q "^answers=$(printf '3,%.0s' $(seq 39))3\$" "Invitations/$(keyOf "$used").answers" ||
    fail "Finish: the answers kept"
ask again "$base/answer/$used" --data "$finish"
[ "$(cat again.status)" = 404 ] || fail "a second Finish: status $(cat again.status)"

# The stranger: nothing tells one link that answers nothing from another.
ask unknown "$base/answer/0123456789abcdef0123456789abcdef"
[ "$(cat unknown.status)" = 404 ] || fail "an unknown link: status $(cat unknown.status)"
grep -q 'This link is no longer valid\. Please ask for a new one\.' unknown.body || fail "the neutral page"
for case in "answered /answer/$used" "expired /answer/$expired" "dots /answer/../History" \
    "slash /answer/$(echo "$live" | cut -c1-16)%2F$(echo "$live" | cut -c17-)" "root /"; do
    set -- $case
    ask "$1" "$base$2"
    [ "$(cat "$1.status")" = 404 ] || fail "$1: status $(cat "$1.status")"
    cmp -s unknown.body "$1.body" || fail "$1: not the same page"
done
for name in start finish unknown; do
    for header in "Content-Security-Policy: default-src 'none';.*frame-ancestors 'none'" \
        "X-Content-Type-Options: nosniff" "Referrer-Policy: no-referrer" "Cache-Control: no-store"; do
        grep -qi "^$header" "$name.headers" || fail "$name: no $header"
    done
    grep -qi '^Set-Cookie' "$name.headers" && fail "$name: a cookie"
done

# A body of 10 MB is refused before it is read, and changes nothing.
head -c 10485760 /dev/zero | tr '\0' a >big
ask big "$base/answer/$live" -H 'Content-Type: application/x-www-form-urlencoded' --data-binary @big
[ "$(cat big.status)" = 413 ] || fail "a 10 MB body: status $(cat big.status)"
[ -e "Invitations/$(keyOf "$live").answers" ] && fail "a 10 MB body was taken"
ask after "$base/answer/$live"
[ "$(cat after.status)" = 200 ] || fail "the live link after a large body: status $(cat after.status)"
# The limit itself: 64 KiB and one byte are refused, 64 KiB are read.
for size in 65537 65536; do
    head -c $size /dev/zero | tr '\0' a >body-$size
    ask body-$size "$base/answer/$live" -H 'Content-Type: application/x-www-form-urlencoded' \
        --data-binary @body-$size
done
[ "$(cat body-65537.status)" = 413 ] || fail "a body of 64 KiB + 1: status $(cat body-65537.status)"
[ "$(cat body-65536.status)" != 413 ] || fail "a body of 64 KiB was refused"
[ -e "Invitations/$(keyOf "$live").answers" ] && fail "a body at the limit was taken as answers"

# Look-ups that fail, from one client (behind the proxy: X-Forwarded-For),
# until they are refused; then that client's live link is refused too, and
# another client's is not. Tried twice, should the minute end in between.
limited() {
    for _ in $(seq 45); do
        ask probe "$base/answer/ffffffffffffffffffffffffffffffff" -H "X-Forwarded-For: 10.1.1.1, $1"
        [ "$(cat probe.status)" = 429 ] && break
    done
    [ "$(cat probe.status)" = 429 ] || return 1
    cmp -s unknown.body probe.body && return 1
    ask blocked "$base/answer/$live" -H "X-Forwarded-For: $1"
    [ "$(cat blocked.status)" = 429 ]
}
limited 198.51.100.7 || limited 198.51.100.8 || fail "failed look-ups were not limited"
ask other "$base/answer/$live" -H "X-Forwarded-For: 198.51.100.9"
[ "$(cat other.status)" = 200 ] || fail "another client was limited: status $(cat other.status)"

kill -TERM "$server"
wait "$server"
status=$?
server=""
[ "$status" = 0 ] || fail "SIGTERM: status $status"
grep -q "$live\|$used\|$expired" serve.log serve.log.err && fail "a token in the log"
[ -s serve.log.err ] && { fail "the server complained"; cat serve.log.err; }
grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} 404 GET /answer/… [0-9]+$' serve.log ||
    { fail "no log line for a look-up"; cat serve.log; }
grep -Eq '^[0-9-]{10} [0-9:]{8} 413 POST /answer/… [0-9]+$' serve.log || fail "no log line for the 413"

# A key others may read is refused, saying why.
mkdir "$work/tls"
printf '[Tavolin]\r\nServeCertificate=%s\r\nServeKey=%s\r\n' "$work/tls/cert.pem" "$work/tls/key.pem" \
    >"$work/tls/Win.ini"
echo key >"$work/tls/key.pem"
echo certificate >"$work/tls/cert.pem"
chmod 644 "$work/tls/key.pem"
windir=$work/tls "$tavolin" serve --listen 127.0.0.1:0 >tls.log 2>tls.err
[ $? = 1 ] || fail "a key others may read: not refused"
grep -q "0644" tls.err || { fail "a key others may read: not said why"; cat tls.err; }

if command -v openssl >/dev/null; then
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/tls/key.pem" -out "$work/tls/cert.pem" \
        -days 2 -subj /CN=127.0.0.1 2>/dev/null
    chmod 600 "$work/tls/key.pem"
    export windir=$work/tls
    start tls.log
    unset windir
    case $base in https://*) ;; *) fail "HTTPS: $base" ;; esac
    ask secure -k "$base/answer/$live"
    [ "$(cat secure.status)" = 200 ] || fail "HTTPS: status $(cat secure.status)"
    grep -qi '^Strict-Transport-Security' secure.headers || fail "HTTPS: no Strict-Transport-Security"
    kill -INT "$server"
    wait "$server"
    status=$?
    server=""
    [ "$status" = 0 ] || fail "SIGINT: status $status"
else
    echo "openssl is missing: HTTPS was not tried"
fi

exit $failed
