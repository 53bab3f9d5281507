# Sourced by the boot tests: the dev server on a free 127.0.0.1 port serving the built content
# ($root), and `boot DATA HOST [player options]`, the game's boot in test mode with its log in
# $work/log. Needs player, devserver, root and work set.
fail() { echo "FAIL: $1"; cat "$work/log"; kill "$server" 2>/dev/null; exit 1; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

port=$(free_port)
"$devserver" --root "$root" --port "$port" --analytics-log "$work/bi.jsonl" >"$work/server.log" 2>&1 &
server=$!
python3 -c "
import socket, time
for _ in range(100):
    try: socket.create_connection(('127.0.0.1', $port), 0.2); break
    except OSError: time.sleep(0.05)"

boot() {  # boot DATA HOST [player options]
    data=$1 host=$2; shift 2
    "$player" --boot-scene GameBoot --test-mode --data-dir "$data" --seconds 3 --set "testing.port=$(free_port)" \
        --set "net.content.testHost=$host" --set "net.analytics.testHost=http://127.0.0.1:$port" "$@" >"$work/log" 2>&1
}
