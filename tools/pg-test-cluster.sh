#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the test run, on a private socket folder and
# port, with password log-in over TCP. Source it, then:
#   pg_test_cluster_start   # sets TARVO_TEST_PG to the server's URI
#   pg_test_cluster_stop

pg_test_cluster_start() {
  local bin port password
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [[ -x $bin/initdb ]] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
  port=${TARVO_TEST_PG_PORT:-54329}
  password=tarvo-test
  PG_TEST_DIR=$(mktemp -d /tmp/tarvo-pg.XXXXXX)
  PG_TEST_BIN=$bin
  printf '%s\n' "$password" >"$PG_TEST_DIR/pw"
  PG_TEST_AS=()
  if [[ $(id -u) -eq 0 ]]; then
    # The server refuses to run as root.
    chown -R postgres:postgres "$PG_TEST_DIR"
    PG_TEST_AS=(runuser -u postgres --)
  fi
  "${PG_TEST_AS[@]}" "$bin/initdb" -D "$PG_TEST_DIR/data" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=scram-sha-256 --pwfile="$PG_TEST_DIR/pw" >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  # Durability does not matter for a cluster that lives for one test run.
  "${PG_TEST_AS[@]}" "$bin/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
    -o "-k $PG_TEST_DIR -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  export TARVO_TEST_PG="postgresql://postgres:$password@127.0.0.1:$port/postgres"
}

pg_test_cluster_stop() {
  [[ -n ${PG_TEST_DIR:-} ]] || return 0
  "${PG_TEST_AS[@]}" "$PG_TEST_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_TEST_DIR"
  PG_TEST_DIR=
}
