# Sourced by the tests that play the booted game: the dev server serves the built content (and is
# analytics sink and, with --api-settings, API stand-in); the player boots GameBoot in test mode
# from a data folder with every channel on it.
#   start_devserver CONTENT_ROOT WORK [dev server options]   sets $host and $server
#   boot_game DATA [player options]                           the player's exit code
# The testing server listens on a free port ($testing_port), so that tests can run side by side.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

start_devserver() {
    root=$1 log_dir=$2
    shift 2
    "$devserver" --root "$root" --port 0 --analytics-log "$log_dir/bi.jsonl" "$@" >"$log_dir/server.log" 2>&1 &
    server=$!
    trap 'kill $server 2>/dev/null || true' EXIT
    for _ in $(seq 50); do grep -q "^Serving" "$log_dir/server.log" && break; sleep 0.1; done
    url=$(sed -n 's/^Serving .* on \(http:[^ ]*\)$/\1/p' "$log_dir/server.log")
    [ -n "$url" ] || { echo "the dev server did not start"; cat "$log_dir/server.log"; exit 1; }
    host=${url%/}
}

testing_port=${testing_port:-$(free_port)}
boot_game() {
    data=$1
    shift
    "$player" --boot-scene GameBoot --test-mode --data-dir "$data" --set "testing.port=$testing_port" \
        --set "net.content.testHost=$host" --set "net.analytics.testHost=$host" \
        --set "net.control.testHost=$host" --set "net.business.testHost=$host" "$@"
}
